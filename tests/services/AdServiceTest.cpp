// The ad service's formats beyond the rewarded ad: interstitial, rewarded interstitial, banner,
// MRec, the master switch and the unit identifiers by platform.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/services/FakeAdMediation.h"
#include "engine/services/ServiceSettings.h"
#include "engine/reflect/JsonUtility.h"
#include "engine/testing/Harness.h"
#include "services/AdServiceInit.h"

namespace {

using engine::AdType;
using Tavo::Ads::AdServiceInit;

// Drives the ad service against a fake mediation that records loads, shows and hides and lets a
// test finish, fail or close an ad by hand. Start installs the fake before the service is
// activated, so the loads made at start-up land in its lists. The tests compare those lists with
// the service's retry counts and visibility flags. Mediation, service settings and platform are
// global, so TearDown puts them back after destroying the service.
class AdService : public ::testing::Test {
 protected:
  // A new service on `fake`; the one before goes first (it lives for the run otherwise).
  void Start(bool isShowAds = true) {
    // Destruction is immediate so that the old service is gone before the mediation changes. The
    // pointer dangles from here until it is set again below.
    if (ads) engine::Object::DestroyImmediate(&ads->gameObject());
    engine::AdMediation::SetCurrent(fake);
    h.NewScene();
    auto& go = h.Create("Ads");
    go.SetActive(false);
    ads = &go.AddComponent<AdServiceInit>();
    // The switch is written while the object is off, so the service already has it when it starts.
    if (!isShowAds) engine::JsonUtility::FromJsonOverwrite(R"({"isShowAds":false})", *ads);
    go.SetActive(true);
    h.Step(1);
  }
  void TearDown() override {
    if (ads) engine::Object::DestroyImmediate(&ads->gameObject());
    engine::AdMediation::SetCurrent(nullptr);
    engine::ServiceSettings::SetCurrent({});
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
  }
  std::size_t Loads(AdType type) const {
    std::size_t n = 0;
    // The comparison yields 0 or 1, so the sum is the number of loads of this format.
    for (auto& l : fake->loads) n += l.type == type;
    return n;
  }

  std::shared_ptr<engine::FakeAdMediation> fake = std::make_shared<engine::FakeAdMediation>();
  engine::testing::Harness h;
  AdServiceInit* ads = nullptr;
};

TEST_F(AdService, EachFormatRetriesOnItsOwnCountAndAClosedInterstitialLoadsTheNextAtOnce) {
  Start();
  ASSERT_EQ(Loads(AdType::Interstitial), 1u);
  ASSERT_EQ(Loads(AdType::RewardedInterstitial), 1u);
  // The delay doubles with each failure from 2 s and stops at 64 s: the seventh failure would give
  // 128 but waits 64 again.
  for (double d : {2, 4, 8, 16, 32, 64, 64}) {
    const std::size_t before = Loads(AdType::Interstitial);
    fake->FailLoad(AdType::Interstitial, 204);
    // Each delay is probed 0.1 s before and 0.1 s after its end. For 8 s there is no new load at
    // 7.9 s and exactly one at 8.1 s.
    h.StepSeconds(d - 0.1);
    EXPECT_EQ(Loads(AdType::Interstitial), before) << d;
    h.StepSeconds(0.2);
    EXPECT_EQ(Loads(AdType::Interstitial), before + 1) << d;
  }
  EXPECT_TRUE(h.log().Contains("Interstitial failed to load with error code: 204"));
  EXPECT_EQ(ads->InterstitialRetryAttempt(), 7);
  EXPECT_EQ(ads->RewardedRetryAttempt(), 0) << "a format's failures do not lengthen another's delay";

  // A successful load clears the seven failures counted so far.
  fake->FinishLoad(AdType::Interstitial);
  EXPECT_EQ(ads->InterstitialRetryAttempt(), 0);
  ads->ShowInterstitialAds();
  ASSERT_EQ(fake->shows.size(), 1u);
  const std::size_t before = Loads(AdType::Interstitial);
  // No time is stepped before the next check, so the new load has to start within the close
  // callback itself.
  fake->Close(AdType::Interstitial);
  EXPECT_EQ(Loads(AdType::Interstitial), before + 1);
  EXPECT_TRUE(h.log().Contains("Interstitial dismissed"));
  // No ad ready: nothing shows and no load starts.
  fake->ready[AdType::Interstitial] = false;
  ads->ShowInterstitialAds();
  EXPECT_EQ(fake->shows.size(), 1u);
  EXPECT_EQ(Loads(AdType::Interstitial), before + 1);
}

TEST_F(AdService, BannerAndMRecToggleAndTheMasterSwitchStopsEveryShow) {
  Start();
  ads->ToggleBannerVisibilityAds();
  EXPECT_TRUE(ads->IsBannerShowing());
  ads->ToggleMRecVisibilityAds();
  // The first call shows the MRec and this one hides it, which leaves two shows in all, banner and
  // MRec, and one hide.
  ads->ToggleMRecVisibilityAds();
  EXPECT_FALSE(ads->IsMRecShowing());
  ASSERT_EQ(fake->shows.size(), 2u);
  EXPECT_EQ(fake->shows[0].type, AdType::BannerAd);
  EXPECT_EQ(fake->hides.size(), 1u);

  // The new fake has empty lists, so shows from the first half cannot be mistaken for shows made
  // with the switch off.
  fake = std::make_shared<engine::FakeAdMediation>();
  Start(false);
  // Both ads are made ready, so it is the master switch and not a missing ad that holds the shows
  // back.
  fake->FinishLoad(AdType::Rewarded);
  fake->FinishLoad(AdType::Interstitial);
  ads->ToggleBannerVisibilityAds();
  ads->ShowInterstitialAds();
  EXPECT_FALSE(ads->IsShowRewardedAds());
  EXPECT_FALSE(ads->IsBannerShowing());
  EXPECT_TRUE(fake->shows.empty());
  EXPECT_FALSE(fake->loads.empty()) << "loading still runs";
}

TEST_F(AdService, UnitIdentifiersFollowThePlatformFamily) {
  engine::ServiceSettings settings;
  settings.android.interstitial = "00000000000000a1";
  settings.ios.interstitial = "00000000000000b2";
  engine::ServiceSettings::SetCurrent(settings);
  struct Case {
    engine::RuntimePlatform platform;
    const char* unit;
  };
  // Windows shares the Android identifier and macOS the iOS one.
  for (const Case& c : {Case{engine::RuntimePlatform::Android, "00000000000000a1"},
                        Case{engine::RuntimePlatform::WindowsPlayer, "00000000000000a1"},
                        Case{engine::RuntimePlatform::IPhonePlayer, "00000000000000b2"},
                        Case{engine::RuntimePlatform::OSXPlayer, "00000000000000b2"},
                        Case{engine::RuntimePlatform::LinuxPlayer, ""}}) {
    // Set before Start because the service asks for its first ads while starting, and those
    // requests already carry the identifier.
    engine::Application::SetPlatform(c.platform);
    fake = std::make_shared<engine::FakeAdMediation>();
    Start();
    EXPECT_EQ(ads->CurrentInterstitialAdUnitID(), c.unit);
    ASSERT_FALSE(fake->loads.empty());
    // Index 0 relies on the interstitial being the first format the service loads.
    EXPECT_EQ(fake->loads[0].adUnitId, c.unit);
  }
}

}  // namespace
