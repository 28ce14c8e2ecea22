// What the game reports: custom events, messaging, app activations and the attribution connect.
#include "ServicesFixture.h"
#include "engine/core/Application.h"
#include "engine/services/ServiceSettings.h"
#include "game/SaveInfo.h"

namespace {

using Logged = engine::FakeAnalytics::Logged;

// Checks what reaches the analytics, messaging, social and attribution fakes as the game scene
// loads, reloads, pauses and resumes. The fakes record calls, and the fixture supplies both them
// and the loading steps. Remote status, saved progress and service settings are put in place
// before the load they should affect; afterwards the recorded events and counters are compared,
// along with the log.
class AnalyticsTest : public servicestest::ServicesTest {};

TEST_F(AnalyticsTest, EachStageLoadSendsItsStageStartAndTheRewardNamesAreTheServicesProperties) {
  LoadChecked();
  EXPECT_TRUE(events->collectionEnabled);
  ASSERT_EQ(events->events, (std::vector<Logged>{{"StageStart001", "success", 1}}));

  auto& r = Remote();
  r.LogPressedRewardButton(r.RewardButtonPressed_GetCoin());
  r.LogPressedRewardButton(r.RewardButtonPressed_Roulette());
  r.LogPressedRewardButton(r.RewardButtonPressed_EndOfStageInShop());
  r.ABTestCustomEventValue("Coins", 250);
  EXPECT_EQ(events->Names(), (std::vector<std::string>{"StageStart001", "RewardGetCoin", "RewardRoulette",
                                                       "RewardEndOfStageInShop", "Coins"}));
  EXPECT_EQ(events->events.back(), (Logged{"Coins", "value", 250}));
  EXPECT_TRUE(H().log().Contains("AB test RewardRoulette logged"));

  // The 1001st stage is written in full.
  Gm().Load(Tavo::HyperCasualGame::SaveInfo(1000, 0, false, {}, false, {}));
  engine::PlayerPrefs::SetInt("Stage", 1000);
  Reload();
  EXPECT_EQ(events->Names().back(), "StageStart1001");
}

TEST_F(AnalyticsTest, AnUnavailableServiceSendsNoStageStartButOtherEventsStillGo) {
  // Set before loading, because the load decides from this status whether to enable collection and
  // request a token.
  remote->status = engine::DependencyStatus::UnavailableOther;
  LoadChecked();
  EXPECT_TRUE(events->events.empty());
  EXPECT_FALSE(events->collectionEnabled);
  EXPECT_EQ(messaging->tokenRequests, 0);
  // The value is joined to the event name instead of being sent as a parameter: StageCleared and
  // 001 become StageCleared001.
  Remote().ABTestCustomEventBool("StageCleared", "001");
  EXPECT_EQ(events->Names(), (std::vector<std::string>{"StageCleared001"}));
}

TEST_F(AnalyticsTest, MessagingHandlersAreSubscribedOnceHoweverManyStagesLoadAndTheTokenIsNeverLogged) {
  messaging->token = "tok-3f9a1c";
  LoadChecked();
  Reload();
  Reload();
  // The token is requested on each of the three loads, while the token and message handlers stay
  // at two subscriptions. Subscribing on each load would give six and log every message three
  // times.
  EXPECT_EQ(messaging->tokenRequests, 3);
  EXPECT_EQ(messaging->Subscribers(), 2);
  // Cleared so that the counts below cover just the two events raised next.
  H().log().Clear();
  messaging->RaiseToken("tok-3f9a1c");
  messaging->RaiseMessage("sender-42");
  H().Step();
  EXPECT_EQ(H().log().Count("Received a new message from: sender-42"), 1u);
  EXPECT_EQ(H().log().Count("Received Registration Token"), 1u);
  EXPECT_FALSE(H().log().Contains("tok-3f9a1c"));
}

TEST_F(AnalyticsTest, TheAppIsActivatedAtStartAndOnEveryResumeAndAttributionConnectsOncePerRun) {
  engine::ServiceSettings settings;
  settings.attributionKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
  engine::ServiceSettings::SetCurrent(settings);
  LoadChecked();
  EXPECT_EQ(social->audienceNetworkInits, 1);
  EXPECT_TRUE(social->dataProcessingOptions.empty());
  EXPECT_EQ(social->initCalls, 1) << "not initialised yet: initialise, then activate";
  EXPECT_EQ(social->activations, 1);
  EXPECT_EQ(attribution->keys, (std::vector<std::string>{settings.attributionKey}));
  EXPECT_FALSE(H().log().Contains(settings.attributionKey));

  engine::Application::SetPaused(true);
  EXPECT_EQ(social->activations, 1) << "a pause is no activation";
  engine::Application::SetPaused(false);
  EXPECT_EQ(social->activations, 2);
  Reload();
  EXPECT_EQ(social->activations, 2) << "a new stage is no activation";
  // Still one key after the reload, so the connect belongs to the run and not to the scene.
  EXPECT_EQ(attribution->keys.size(), 1u);
  // The settings outlive the test, so they are emptied for whichever runs next.
  engine::ServiceSettings::SetCurrent({});
}

}  // namespace
