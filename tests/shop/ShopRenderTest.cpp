// The screens drawn offscreen, as the player sees them: the progression panel filling and
// unlocked, the shop over the stage, the result and game-over screens. Each writes its picture
// beside the test executable (docs/screens.md shows them).
#include <algorithm>
#include <cstdlib>
#include <string>

#include "../../engine/tests/render/OffscreenWindow.h"
#include "../game/GameFixture.h"
#include "engine/store/PlayerPrefs.h"
#include "shop/ShopWindow.h"
#include "shop/SilhouetteHandler.h"
#include "ui/UIFromPoolToEndRandom.h"
#include "ui/UIHandler.h"

namespace {

namespace et = engine::testing;

class ShopRenderTest : public gametest::GameSceneTest {
 protected:
  void SetUp() override {
    window = et::OpenOffscreenWindow(540, 960, 4, true);  // shots after Present
    ASSERT_OFFSCREEN_WINDOW(window, H());
  }
  et::PngImage Shot(const std::string& file) { return et::ShotAfterPresent(*window, file); }
  static int Brightness(const et::PngImage::Px& p) { return std::max({p.r, p.g, p.b}); }
  static bool Near(const et::PngImage::Px& p, int r, int g, int b) {
    return std::abs(p.r - r) <= 3 && std::abs(p.g - g) <= 3 && std::abs(p.b - b) <= 3;
  }
  std::unique_ptr<engine::Window> window;
};

TEST_F(ShopRenderTest, TheSilhouetteFillsFromTheBottomAsItsPercentageSays) {
  // Stored fills of 0, 0.5 and 0.75: the panel fills to 25 %, to 75 %, then to full ("UNLOCKED!").
  const struct {
    float stored;
    float shown;
    const char* file;
  } shots[] = {{0.0f, 0.25f, "progression-25.png"}, {0.5f, 0.75f, "progression-75.png"},
               {0.75f, 1.0f, "progression-unlocked.png"}};
  // Rows (from the top of the 540 x 960 picture) of the skin's picture where it is filled: the
  // picture's own colours are bright, the black silhouette and the dim backdrop are not.
  struct Rows {
    int top = 1 << 20, bottom = -1;
  } filled[3];
  for (int i = 0; i < 3; ++i) {
    engine::PlayerPrefs::SetInt("ProgressionRewardSkinIndex", 0);
    engine::PlayerPrefs::SetFloat("ProgressionRewardSkinValue", shots[i].stored);
    // The panel follows a won stage, when the shop has long closed; one second after the
    // coins' flight it opens.
    LoadToPlaying();
    Gm().UIHandler()->EnableProgressionRewardSkinPanel();
    H().StepSeconds(2.6);
    et::PngImage img = Shot(shots[i].file);
    // The picture: 620 x 620 reference pixels 190 below the middle of the panel, which keeps the
    // banner's 170 free at the bottom (its middle 85 above the screen's); half that here.
    for (int y = 532 - 155; y <= 532 + 155; ++y)
      for (int x = 270 - 155; x <= 270 + 155; x += 3)
        if (Brightness(img.At(static_cast<float>(x), static_cast<float>(img.height - 1 - y))) > 90) {
          filled[i].top = std::min(filled[i].top, y);
          filled[i].bottom = std::max(filled[i].bottom, y);
        }
  }
  const Rows& full = filled[2];
  ASSERT_GT(full.bottom - full.top, 60) << "the unlocked skin shows its whole picture";
  for (int i = 0; i < 2; ++i) {
    ASSERT_GE(filled[i].bottom, 0) << shots[i].file << ": some of the picture is filled";
    EXPECT_NEAR(filled[i].bottom, full.bottom, 6) << shots[i].file << ": the fill starts at the skin's bottom edge";
    const float fraction = static_cast<float>(filled[i].bottom - filled[i].top) / (full.bottom - full.top);
    EXPECT_NEAR(fraction, shots[i].shown, 0.08f) << shots[i].file;
  }
}

TEST_F(ShopRenderTest, TheShopIsDrawnAloneOverTheStage) {
  engine::PlayerPrefs::SetInt("Gold", 1200);
  LoadToStageStart();
  const et::PngImage before = Shot("start.png");
  Find("Shop").GetComponent<Tavo::HyperCasualGame::Shop::ShopWindow>()->Open();
  H().Step(4);
  const et::PngImage img = Shot("shop-candy.png");
  // The HUD's "1" of the progress bar (a yellow disc 250 below the top, 190 from the left, in
  // reference pixels) lies in the preview's band: the preview's plain background is there now.
  const auto hud = before.At(95, img.height - 125.0f), there = img.At(95, img.height - 125.0f);
  EXPECT_GT(hud.r, 180) << "the progress bar's disc is where this test looks";
  EXPECT_LT(there.r, 120) << "the HUD is not drawn over the shop's preview";
  // Left and right of the preview and between the cards: the shop's own colours, no stage.
  const auto side = img.At(10, img.height - 600.0f);
  EXPECT_TRUE(Near(side, 0x27, 0x2C, 0x4F)) << side.r << "," << side.g << "," << side.b;
}

TEST_F(ShopRenderTest, TheResultAndGameOverScreensCoverTheWholeScreen) {
  LoadToPlaying();
  const et::PngImage play = Shot("playing.png");
  Gm().UIHandler()->ResutlScreen(120);
  H().Step(3);
  const et::PngImage result = Shot("screen-result.png");
  // The top band, beside the gold counter, is dimmed like the rest: no light band.
  const auto sky = play.At(30, play.height - 20.0f), dimmed = result.At(30, result.height - 20.0f);
  EXPECT_LT(Brightness(dimmed), Brightness(sky) / 2);

  Gm().UIHandler()->GameOver();
  H().Step(3);
  const et::PngImage over = Shot("screen-gameover.png");
  // Nothing of the stage or its HUD shows through the game-over screen's backdrop.
  for (float y : {20.0f, 125.0f, 900.0f}) {
    const auto p = over.At(30, over.height - y);
    EXPECT_TRUE(Near(p, 0x17, 0x13, 0x2B)) << "at " << y << ": " << p.r << "," << p.g << "," << p.b;
  }
}

}  // namespace
