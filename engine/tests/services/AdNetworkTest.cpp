// The simulated ad network of the desktop: loads answer after their latency on the main thread,
// a shown ad is a screen above a paused game, pays at the end of its countdown and closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/services/desktop/DesktopAdNetwork.h"
#include "engine/testing/Harness.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::AdType;

class AdNetwork : public ::testing::Test {
 protected:
  void SetUp() override {
    h.NewScene();
    net.loaded.Subscribe([this](const engine::AdInfo& i) { log.push_back(std::string("loaded ") + engine::ToString(i.type)); });
    net.loadFailed.Subscribe([this](const engine::AdInfo&, const engine::AdError& e) {
      log.push_back("failed " + std::to_string(e.code));
    });
    net.rewardReceived.Subscribe([this](const engine::AdInfo&) { log.push_back("reward"); });
    net.hidden.Subscribe([this](const engine::AdInfo&) { log.push_back("hidden"); });
    net.Initialize();
    h.Step(1);
  }
  void TearDown() override { engine::Time::SetTimeScale(1.0f); }

  engine::testing::Harness h;
  engine::DesktopAdNetwork net{engine::DesktopAdSettings{1.0f, 0.5f, 204, 3.0f}};
  std::vector<std::string> log;
};

TEST_F(AdNetwork, ALoadAnswersAfterItsLatencyAndNeverInsideTheCall) {
  ASSERT_TRUE(net.IsInitialized());
  net.Load(AdType::Rewarded, "unit");
  EXPECT_TRUE(log.empty());
  h.StepSeconds(0.3);
  EXPECT_FALSE(net.IsReady(AdType::Rewarded, "unit"));
  h.StepSeconds(0.3);
  EXPECT_TRUE(net.IsReady(AdType::Rewarded, "unit"));
  EXPECT_EQ(log, std::vector<std::string>{"loaded Rewarded"});

  net.SetSettings({0.0f, 0.1f, 204, 3.0f});
  net.Load(AdType::Interstitial, "unit");
  h.StepSeconds(0.2);
  EXPECT_EQ(log.back(), "failed 204");
  EXPECT_FALSE(net.IsReady(AdType::Interstitial, "unit"));
}

TEST_F(AdNetwork, ARewardedAdPausesTheGamePaysAtTheEndOfItsCountdownAndCloses) {
  net.Load(AdType::Rewarded, "unit");
  h.StepSeconds(0.6);
  net.Show(AdType::Rewarded, "unit");
  engine::GameObject* screen = net.Showing();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_FALSE(net.IsReady(AdType::Rewarded, "unit")) << "a shown ad is spent";
  engine::Transform* close = screen->transform().Find("Close");
  ASSERT_NE(close, nullptr);
  h.StepSeconds(2.0);
  EXPECT_FALSE(close->gameObject().activeSelf()) << "no way out before the countdown ends";
  EXPECT_EQ(std::count(log.begin(), log.end(), "reward"), 0);
  h.StepSeconds(1.2);
  EXPECT_TRUE(close->gameObject().activeSelf());
  EXPECT_EQ(std::count(log.begin(), log.end(), "reward"), 1);
  // The close button says what it does: a dark cross on its light disc.
  engine::Transform* cross = close->Find("Cross");
  ASSERT_NE(cross, nullptr);
  auto* glyph = cross->GetComponent<engine::Image>();
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(glyph->sprite(), engine::Sprite::Find("Cross"));
  EXPECT_LT(glyph->color().r + 0.5f, close->GetComponent<engine::Image>()->color().r);

  close->GetComponent<engine::Button>()->onClick.Invoke();
  h.Step(2);
  EXPECT_EQ(net.Showing(), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(log.back(), "hidden");
}

TEST_F(AdNetwork, ShowingWithoutAReadyAdFailsToDisplay) {
  bool failed = false;
  net.displayFailed.Subscribe([&](const engine::AdInfo&, const engine::AdError&) { failed = true; });
  net.Show(AdType::Rewarded, "unit");
  EXPECT_EQ(net.Showing(), nullptr);
  h.Step(1);
  EXPECT_TRUE(failed);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(AdNetwork, TheBannerIsAStripAlongTheBottomBelowAFullScreenAdAndATapOnItIsAClick) {
  int clicks = 0;
  net.clicked.Subscribe([&](const engine::AdInfo& i) { clicks += i.type == AdType::BannerAd; });
  EXPECT_EQ(net.Placement(AdType::BannerAd), nullptr) << "nothing is drawn before the first show";
  net.Show(AdType::BannerAd, "unit");
  engine::GameObject* banner = net.Placement(AdType::BannerAd);
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->activeSelf());
  auto* strip = banner->transform().Find("Strip")->GetComponent<engine::RectTransform>();
  EXPECT_EQ(strip->anchorMin(), engine::Vector2(0, 0));
  EXPECT_EQ(strip->anchorMax(), engine::Vector2(1, 0)) << "as wide as the screen, on its bottom edge";
  EXPECT_LT(banner->GetComponent<engine::Canvas>()->sortingOrder(), 1000) << "a full-screen ad covers it";

  banner->transform().Find("Creative")->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(clicks, 1);
  net.Hide(AdType::BannerAd, "unit");
  EXPECT_FALSE(banner->activeSelf());
  EXPECT_FALSE(net.IsBannerVisible());
  net.Show(AdType::MRec, "unit");
  EXPECT_TRUE(net.IsMRecVisible());
  EXPECT_NE(net.Placement(AdType::MRec), banner);
}

}  // namespace
