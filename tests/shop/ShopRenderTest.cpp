// The progression panel drawn offscreen, as the player sees it filling and unlocked.
#include <string>
#include <tuple>

#include "../../engine/tests/render/OffscreenWindow.h"
#include "../game/GameFixture.h"
#include "engine/store/PlayerPrefs.h"
#include "shop/SilhouetteHandler.h"
#include "ui/UIFromPoolToEndRandom.h"
#include "ui/UIHandler.h"

namespace {

namespace et = engine::testing;

class ShopRenderTest : public gametest::GameSceneTest {};

TEST_F(ShopRenderTest, TheProgressionPanelDrawsTheSilhouetteFillingAndThenUnlocked) {
  auto window = et::OpenOffscreenWindow();
  ASSERT_OFFSCREEN_WINDOW(window, H());
  // Half way from a quarter to a half; then a picture three quarters full that completes.
  const struct {
    float stored;
    double at;
    const char* file;
  } shots[] = {{0.25f, 1.12, "progression-filling.png"}, {0.75f, 1.6, "progression-unlocked.png"}};
  for (const auto& shot : shots) {
    engine::PlayerPrefs::SetInt("ProgressionRewardSkinIndex", 1);
    engine::PlayerPrefs::SetFloat("ProgressionRewardSkinValue", shot.stored);
    LoadToStageStart();
    // The panel follows a won stage, when the shop has long closed.
    Find("Shop").SetActive(false);
    Gm().UIHandler()->SilhouetteHandler()->gameObject().SetActive(true);
    H().StepSeconds(shot.at);
    window->Present();
    const std::string path = et::BesideExecutable(shot.file);
    ASSERT_TRUE(window->SaveScreenshot(path));
    et::PngImage img;
    ASSERT_TRUE(img.Load(path));
    // The silhouette's middle is not the dim backdrop: the skin's picture or its black shape.
    auto middle = img.At(img.width / 2, img.height / 2 + 20);
    auto corner = img.At(20, 20);
    EXPECT_NE(std::make_tuple(middle.r, middle.g, middle.b), std::make_tuple(corner.r, corner.g, corner.b)) << shot.file;
  }
}

}  // namespace
