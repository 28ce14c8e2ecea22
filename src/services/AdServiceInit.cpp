#include "services/AdServiceInit.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace Tavo::Ads {

void AdServiceInit::Awake() {
  // One for the whole run: the copy each scene load brings goes.
  if (sSingleton_ && sSingleton_.get() != this) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  sSingleton_ = this;
  engine::Object::DontDestroyOnLoad(&gameObject());
}

void AdServiceInit::ToggleBannerVisibilityAds() {
  if (!isShowAds) return;
  isBannerShowing = !isBannerShowing;
}

void AdServiceInit::ShowInterstitialAds() {
  if (!isShowAds) return;
  ++interstitialRequests;
}

bool AdServiceInit::IsShowRewardedAds() {
  if (!isShowAds) return false;
  return false;
}

void AdServiceInit::DumpState(nlohmann::json& out) const {
  out["IsBannerShowing"] = isBannerShowing;
  out["InterstitialRequests"] = interstitialRequests;
}

}  // namespace Tavo::Ads

ENGINE_REGISTER_TYPE(Tavo::Ads::AdServiceInit)
