// One layer at a time: a panel that opens is the one thing on screen to read and to tap. Taps
// land where a player's finger would, in 1080 x 1920 screen pixels.
#include <string>

#include "../game/GameFixture.h"
#include "debugging/DebugHandler.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "goal/NormalButton_FlowOfCoins.h"
#include "setting/OptionSelection.h"
#include "shop/ShopWindow.h"
#include "shop/SilhouetteHandler.h"
#include "ui/UIHandler.h"

namespace {

class LayersTest : public gametest::GameSceneTest {
 protected:
  Tavo::HyperCasualGame::UI::UIHandler& Ui() { return *Gm().UIHandler(); }
  void TapAt(float x, float y) {
    H().Tap(x, y);
    H().Step();
  }
  bool Drawn(const std::string& canvas) {
    auto* c = Find(canvas).GetComponent<engine::Canvas>();
    return c && c->enabled() && Find(canvas).activeInHierarchy();
  }
  // Screen spots of the buttons a covered panel would otherwise take.
  static constexpr float kCollectX = 540, kCollectY = 1920 * (1 - 0.22f);
  static constexpr float kGearX = 965, kGearY = 115;
  static constexpr float kShopButtonX = 120, kShopButtonY = 120;
  // The shop's second candy card (the cheapest after the default), in its first row.
  static constexpr float kCardX = 540, kCardY = 930;
};

TEST_F(LayersTest, TheProgressionPanelTakesTheResultScreensPlaceAndItsTaps) {
  LoadToPlaying();
  Ui().ResutlScreen(120);
  H().Step();
  int paid = 0;
  Ui().NormalButtonFlowOfCoins()->OnFlowOfCoinsEvent().Subscribe([&](int) { ++paid; });
  Ui().EnableProgressionRewardSkinPanel();
  H().StepSeconds(1.1);
  ASSERT_TRUE(Ui().SilhouetteHandler()->gameObject().activeSelf());
  EXPECT_FALSE(Find("UI/ResultPanel").activeSelf()) << "nothing of the result screen shows through";
  TapAt(kCollectX, kCollectY);
  H().Step();
  EXPECT_EQ(paid, 0) << "a tap where the collect button was does not pay";
}

TEST_F(LayersTest, TheShopCoversTheHudAndTheDebugPanelsAndTakesTheirTaps) {
  engine::PlayerPrefs::SetInt("Gold", 1200);
  LoadToStageStart();
  // Debug mode: the ads debug panel lies over the middle of the screen, where the shop's cards are.
  Gm().DebugHandler()->EnableDebug();
  H().Step(2);
  ASSERT_TRUE(Find("AdDebug/Panel").activeInHierarchy());

  TapAt(kShopButtonX, kShopButtonY);
  H().Step(3);
  ASSERT_TRUE(Find("Shop").GetComponent<Tavo::HyperCasualGame::Shop::ShopWindow>()->IsOpen());
  EXPECT_FALSE(Drawn("UI")) << "the HUD (progress bar, guide, options) is not drawn under the shop";
  EXPECT_FALSE(Drawn("AdDebug"));
  EXPECT_FALSE(Drawn("InPlay")) << "nor \"STAGE 1\" and the swarm's count, through the preview strip";
  EXPECT_TRUE(Drawn("GoldCounter")) << "the gold stays in sight on every tab";

  // A tap on the card buys it: the ads panel that lay there no longer takes it.
  TapAt(kCardX, kCardY);
  H().StepSeconds(1.2);
  EXPECT_LT(Gm().Gold(), 1200);
  EXPECT_EQ(Gm().GameState(), gametest::GameState::StageStart);

  Find("Shop").GetComponent<Tavo::HyperCasualGame::Shop::ShopWindow>()->Close();
  H().Step();
  EXPECT_TRUE(Drawn("UI"));
  EXPECT_TRUE(Drawn("AdDebug"));
  EXPECT_TRUE(Drawn("InPlay"));
  EXPECT_TRUE(Find("UI/GuidePanel").activeSelf()) << "what the shop covered comes back as it was";
}

TEST_F(LayersTest, TheGameOverPanelHidesTheHudAndItsButtons) {
  LoadToPlaying();
  Ui().GameOver();
  H().Step();
  EXPECT_FALSE(Find("UI/ProgressBarPanel").activeInHierarchy());
  EXPECT_FALSE(Find("UI/OptionPanel").activeInHierarchy());
  auto& menu = *Find("UI/OptionPanel/Menu").GetComponent<Tavo::HyperCasualGame::Setting::OptionSelection>();
  TapAt(kGearX, kGearY);
  EXPECT_FALSE(menu.IsExpanded()) << "the gear under the game-over panel takes no tap";
}

}  // namespace
