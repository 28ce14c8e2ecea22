// The defaults of a phone build, linked here without the desktop providers: every port answers,
// on the main thread as a real SDK would, and none shows, stores or sends anything. A game that
// waits on one of them goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/AdMediation.h"
#include "engine/services/Analytics.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/ProgressionAnalytics.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/ServicePorts.h"
#include "engine/testing/Harness.h"

namespace {

TEST(NullProviders, EveryPortAnswersAndNoAdEverFills) {
  engine::testing::Harness h;
  engine::ClearServicePorts();
  std::vector<std::string> heard;
  auto& ads = engine::AdMediation::Current();
  ads.initialized.Subscribe([&] { heard.push_back("initialized"); });
  ads.loadFailed.Subscribe([&](const engine::AdInfo& i, const engine::AdError&) { heard.push_back("no fill " + i.adUnitId); });
  ads.displayFailed.Subscribe([&](const engine::AdInfo&, const engine::AdError&) { heard.push_back("not shown"); });
  ads.Initialize();
  ads.Load(engine::AdType::Rewarded, "unit");
  ads.Show(engine::AdType::Rewarded, "unit");
  EXPECT_TRUE(heard.empty()) << "answers come in a later frame, never inside the call";
  EXPECT_FALSE(ads.IsReady(engine::AdType::Rewarded, "unit"));

  auto& remote = engine::RemoteConfig::Current();
  remote.CheckDependencies([&](engine::DependencyStatus s) { heard.push_back(std::string(engine::ToString(s))); });
  remote.Fetch(std::nullopt, [&](engine::TaskOutcome o) { heard.push_back(o == engine::TaskOutcome::Faulted ? "fetch failed" : "fetched"); });
  engine::PushMessaging::Current().RequestToken([&](engine::TaskOutcome, std::string token) { heard.push_back("token '" + token + "'"); });
  bool socialDone = false;
  engine::SocialSdk::Current().Init([&] { socialDone = true; });
  engine::Analytics::Current().LogEvent("StageStart001", "success", 1);
  engine::ProgressionAnalytics::Current().AddProgressionEvent(engine::ProgressionStatus::Start, "Stage001");
  engine::LocalNotifications::Current().Send({"t", "b", engine::WallClock::now()}, "channel_id");
  h.Step(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"initialized", "no fill unit", "not shown", "Available", "fetch failed", "token ''"}));
  EXPECT_TRUE(socialDone);
  EXPECT_EQ(remote.GetValue("VerticalForce"), "");
  EXPECT_FALSE(remote.Activate());
  EXPECT_EQ(remote.Info().lastFetchStatus, engine::LastFetchStatus::Failure);
  engine::ClearServicePorts();
}

}  // namespace
