#pragma once
// The game's one gateway to the ad network: banner, interstitial between stages, rewarded ads.
// Exists once for the whole run.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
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
  // Shows a rewarded ad when one is ready; false when ads are off or none is ready.
  bool IsShowRewardedAds();
  // How many interstitials were asked for (read by tests and the debug panel).
  int InterstitialRequests() const { return interstitialRequests; }

  static void Reflect(engine::TypeInfo<AdServiceInit>& t) { t.Field("isShowAds", &AdServiceInit::isShowAds); }
  void DumpState(nlohmann::json& out) const override;

 protected:
  void Awake() override;

 private:
  bool isShowAds = true;
  bool isBannerShowing = false;
  int interstitialRequests = 0;
  static inline engine::Ref<AdServiceInit> sSingleton_;
};

}  // namespace Tavo::Ads
