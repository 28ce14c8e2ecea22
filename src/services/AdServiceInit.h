#pragma once
// The game's one gateway to the ad network: banner, interstitial between stages, rewarded ads.
// Exists once for the whole run.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/platform/AdMediation.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::Ads {

class AdServiceInit : public engine::MonoBehaviour {
 public:
  static AdServiceInit* sSingleton() { return sSingleton_.get(); }

  bool IsShowAds() const { return isShowAds; }
  bool IsBannerShowing() const { return isBannerShowing; }

  // Shows the banner when hidden and hides it when showing.
  void ToggleBannerVisibilityAds();
  // Shows the interstitial when one is ready.
  void ShowInterstitialAds();
  // Shows a rewarded ad when one is ready; false when ads are off or none is ready. True means
  // only that the ad was asked for: the caller grants the reward itself.
  bool IsShowRewardedAds();
  void ShowRewardedAds() { IsShowRewardedAds(); }
  int RewardedRetryAttempt() const { return rewardedRetryAttempt; }
  const std::string& CurrentRewardedAdUnitID() const { return currentRewardedAdUnitID; }
  // How many interstitials were asked for (read by tests and the debug panel).
  int InterstitialRequests() const { return interstitialRequests; }

  static void Reflect(engine::TypeInfo<AdServiceInit>& t) { t.Field("isShowAds", &AdServiceInit::isShowAds); }
  void DumpState(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool isShowAds = true;
  bool isBannerShowing = false;
  int interstitialRequests = 0;

  // The SDK is ready: every full-screen format is set up and loads its first ad.
  void Initialize();
  void InitializeRewardedAds();
  void LoadRewardedAd();
  void OnRewardedAdLoaded(const engine::AdInfo& info);
  void OnRewardedAdLoadFailed(const engine::AdInfo& info, const engine::AdError& error);
  void OnRewardedAdDisplayFailed(const engine::AdInfo& info, const engine::AdError& error);
  void OnRewardedAdHidden(const engine::AdInfo& info);

  std::string currentRewardedAdUnitID;
  int rewardedRetryAttempt = 0;
  bool isSubscribed = false;
  static inline engine::Ref<AdServiceInit> sSingleton_;
};

}  // namespace Tavo::Ads
