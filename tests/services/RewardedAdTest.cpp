// The ad service's rewarded ads on a scripted ad network: one ad kept loaded, failed loads
// retried with a growing delay, a reload as soon as an ad is closed, shows only of a ready ad.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/services/FakeAdMediation.h"
#include "engine/reflect/JsonUtility.h"
#include "engine/testing/Harness.h"
#include "services/AdServiceInit.h"

namespace {

using engine::AdType;
using Tavo::Ads::AdServiceInit;

// The tests play the ad network: the service asks the fake for ads, and a test answers with
// FinishLoad, FailLoad, Complete or Close and then checks what was loaded, shown or paid. SetUp
// installs the fake before it creates the service and steps once, so one rewarded load is already
// waiting when a test begins. An ad goes from loading to ready, shown and closed, and closing it
// requests the next.
class RewardedAds : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::AdMediation::SetCurrent(fake);
    h.NewScene();
    ads = &h.Create("Ads").AddComponent<AdServiceInit>();
    h.Step(1);
  }
  void TearDown() override { engine::AdMediation::SetCurrent(nullptr); }
  // The fake records loads of all ad types in one list, so the rewarded ones are counted out; each
  // comparison adds 0 or 1.
  std::size_t RewardedLoads() const {
    std::size_t n = 0;
    for (auto& l : fake->loads) n += l.type == AdType::Rewarded;
    return n;
  }

  // Declared before the harness and therefore destroyed after it.
  std::shared_ptr<engine::FakeAdMediation> fake = std::make_shared<engine::FakeAdMediation>();
  engine::testing::Harness h;
  AdServiceInit* ads = nullptr;
};

TEST_F(RewardedAds, FailedLoadsAreRetriedAfterTwoFourEightUpToSixtyFourSeconds) {
  ASSERT_EQ(RewardedLoads(), 1u) << "the first ad loads once the SDK is up";
  // The delay doubles up to 64 s; the second 64 shows that it stops growing there.
  const double delays[] = {2, 4, 8, 16, 32, 64, 64};
  for (double d : delays) {
    const std::size_t before = RewardedLoads();
    fake->FailLoad(AdType::Rewarded, 204);
    // For a delay of 2 s there is no new load at 1.9 s and exactly one at 2.1 s. Each wait starts
    // at its own failure, so the extra 0.1 s does not add up over the rounds.
    h.StepSeconds(d - 0.1);
    EXPECT_EQ(RewardedLoads(), before) << d;
    h.StepSeconds(0.2);
    EXPECT_EQ(RewardedLoads(), before + 1) << d;
  }
  fake->FinishLoad(AdType::Rewarded);
  EXPECT_EQ(ads->RewardedRetryAttempt(), 0);
  fake->FailLoad(AdType::Rewarded, 204);
  h.StepSeconds(2.1);
  EXPECT_EQ(ads->RewardedRetryAttempt(), 1) << "after a success the delays start again at 2 s";
}

TEST_F(RewardedAds, OnlyAReadyAdIsShownAndClosingItLoadsTheNext) {
  EXPECT_FALSE(ads->IsShowRewardedAds());
  EXPECT_TRUE(fake->shows.empty());
  fake->FinishLoad(AdType::Rewarded);
  EXPECT_TRUE(ads->IsShowRewardedAds());
  ASSERT_EQ(fake->shows.size(), 1u);
  EXPECT_FALSE(ads->IsShowRewardedAds()) << "the shown ad is spent";
  // Counted just before the close, so the one extra load can only come from closing.
  const std::size_t before = RewardedLoads();
  fake->Close(AdType::Rewarded);
  EXPECT_EQ(RewardedLoads(), before + 1);
}

TEST_F(RewardedAds, AShowPaysOnlyWhenTheNetworkRewardsItBeforeItEnds) {
  using Show = AdServiceInit::RewardedShow;
  EXPECT_EQ(ads->LastRewardedShow(), Show::None);
  fake->FinishLoad(AdType::Rewarded);
  ASSERT_TRUE(ads->IsShowRewardedAds());
  EXPECT_EQ(ads->LastRewardedShow(), Show::Showing);
  fake->Complete(AdType::Rewarded);
  fake->Close(AdType::Rewarded);
  EXPECT_EQ(ads->LastRewardedShow(), Show::Paid);

  fake->FinishLoad(AdType::Rewarded);
  ASSERT_TRUE(ads->IsShowRewardedAds());
  fake->Close(AdType::Rewarded);
  EXPECT_EQ(ads->LastRewardedShow(), Show::Unpaid) << "closed before the reward";
  // Unpaid is therefore not final: code that reads the state right after a close may see it turn
  // to Paid.
  fake->Complete(AdType::Rewarded);
  EXPECT_EQ(ads->LastRewardedShow(), Show::Paid) << "a reward reported just after the close still counts";

  // An ad that fails to display leaves nobody waiting.
  fake->FinishLoad(AdType::Rewarded);
  ASSERT_TRUE(ads->IsShowRewardedAds());
  fake->displayFailed.Invoke(engine::AdInfo{AdType::Rewarded, "", "Fake"}, engine::AdError{-23, "not ready"});
  EXPECT_EQ(ads->LastRewardedShow(), Show::Unpaid);
}

TEST_F(RewardedAds, WithAdsSwitchedOffNothingIsShown) {
  engine::JsonUtility::FromJsonOverwrite(R"({"isShowAds": false})", *ads);
  // An ad is made ready, so the refusal below comes from the switch and not from a missing ad.
  fake->FinishLoad(AdType::Rewarded);
  EXPECT_FALSE(ads->IsShowRewardedAds());
  EXPECT_TRUE(fake->shows.empty());
}

}  // namespace
