// The debug panels of the game scene as the services use them: the ads panel, hidden unless the
// ads debugging is on, its labels following each full-screen format's loading and its buttons
// reaching the ad service, also when debugging is switched on later; the remote test value on
// the debug panel.
#include <string>

#include "ServicesFixture.h"
#include "debugging/DebugHandler.h"
#include "engine/reflect/JsonUtility.h"
#include "services/AdDebugHandler.h"
#include "services/AdServiceInit.h"

namespace {

using engine::AdType;
using Tavo::Ads::AdDebugHandler;

class AdDebugPanelTest : public servicestest::ServicesTest {
 protected:
  // Loads the scene with the scene's ads-debug switch set before the first frame.
  void LoadWithAdsDebug(bool on) {
    Load();
    engine::JsonUtility::FromJsonOverwrite(on ? R"({"isEnableAdsDebug":true})" : R"({"isEnableAdsDebug":false})",
                                           *Gm().DebugHandler());
    H().Step(3);
  }
  AdDebugHandler& Panel() {
    AdDebugHandler* p = AdDebugHandler::sSingleton();
    if (!p) throw std::runtime_error("no ads debug panel");
    return *p;
  }
  std::string Status(AdType type) { return Panel().StatusText(type)->text(); }
  void Press(const std::string& button) { Find("AdDebug/Panel/" + button).GetComponent<engine::Button>()->onClick.Invoke(); }
};

TEST_F(AdDebugPanelTest, WithAdsDebuggingOnTheLabelsFollowEachFormatAndTheButtonsReachTheService) {
  LoadWithAdsDebug(true);
  ASSERT_TRUE(Find("AdDebug/Panel").activeSelf());
  EXPECT_EQ(adNetwork->debuggerOpened, 1) << "the network's own debugging screen opens with the SDK";
  EXPECT_EQ(Status(AdType::Interstitial), "Loading...");
  EXPECT_EQ(Status(AdType::RewardedInterstitial), "Loading...");

  adNetwork->FinishLoad(AdType::Interstitial);
  adNetwork->FailLoad(AdType::Rewarded, 204);
  EXPECT_EQ(Status(AdType::Interstitial), "Loaded");
  EXPECT_EQ(Status(AdType::Rewarded), "Load failed: 204\nRetrying in 2s...");

  Press("Rewarded");
  EXPECT_EQ(Status(AdType::Rewarded), "Ad not ready");
  Press("Interstitial");
  EXPECT_EQ(Status(AdType::Interstitial), "Showing");
  ASSERT_FALSE(adNetwork->shows.empty());
  EXPECT_EQ(adNetwork->shows.back().type, AdType::Interstitial);
  // The first stage switches the banner on; the button switches it off again.
  ASSERT_TRUE(H().StepUntil([this] { return Gm().GameState() == gametest::GameState::StageStart; }, 120));
  ASSERT_TRUE(Gm().AdServiceInit()->IsBannerShowing());
  Press("Banner");
  EXPECT_FALSE(Gm().AdServiceInit()->IsBannerShowing());
  Press("MRec");
  EXPECT_TRUE(Gm().AdServiceInit()->IsMRecShowing());
  Press("Debugger");
  EXPECT_EQ(adNetwork->debuggerOpened, 2);

  // The next stage's panel starts from what the service last reported, and its buttons are
  // bound once.
  adNetwork->Close(AdType::Interstitial);
  adNetwork->FinishLoad(AdType::Interstitial);
  engine::SceneManager::LoadScene(0);
  H().Step(1);
  engine::JsonUtility::FromJsonOverwrite(R"({"isEnableAdsDebug":true})", *Gm().DebugHandler());
  H().Step(2);
  EXPECT_EQ(Status(AdType::Interstitial), "Loaded");
  EXPECT_EQ(Status(AdType::Rewarded), "Ad not ready");
  const std::size_t shows = adNetwork->shows.size();
  Press("Interstitial");
  EXPECT_EQ(adNetwork->shows.size(), shows + 1);
}

TEST_F(AdDebugPanelTest, WithAdsDebuggingOffThePanelStaysHiddenAndItsLabelsUntouched) {
  LoadWithAdsDebug(false);
  EXPECT_FALSE(Find("AdDebug/Panel").activeSelf());
  EXPECT_EQ(adNetwork->debuggerOpened, 0);
  adNetwork->FailLoad(AdType::Interstitial, 204);
  EXPECT_EQ(Status(AdType::Interstitial), "-");
}

TEST_F(AdDebugPanelTest, SwitchingDebuggingOnLaterShowsThePanelWithWhatTheServiceReportedBefore) {
  LoadToStageStart();
  ASSERT_FALSE(Find("AdDebug/Panel").activeSelf());
  adNetwork->FinishLoad(AdType::Rewarded);
  Gm().DebugHandler()->EnableDebug();  // as the options menu's hidden gesture does
  EXPECT_TRUE(Find("AdDebug/Panel").activeSelf());
  EXPECT_EQ(Status(AdType::Rewarded), "Loaded");
  EXPECT_EQ(Status(AdType::Interstitial), "Loading...");
}

TEST_F(AdDebugPanelTest, TheRemoteTestValueReachesTheDebugPanelAndTheLog) {
  LoadChecked();
  for (const auto& [value, shown] : {std::pair<std::string, std::string>{"", "0"}, {"7", "7"}, {"seven", "0"}}) {
    remote->active = {{"TestNumber", value}};
    H().log().Clear();
    Reload();
    EXPECT_EQ(Find("UI/DebugPanel/RCTestValue").GetComponent<engine::TextLabel>()->text(), shown) << value;
    EXPECT_TRUE(H().log().Contains("RCTestValue: " + shown)) << value;
  }
}

}  // namespace
