#include "services/AdServiceInit.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "helper/CoroutineHelper.h"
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

void AdServiceInit::Start() {
  if (sSingleton_.get() != this) return;
  // The unit identifiers are account settings of the platforms that have them; elsewhere (this
  // desktop) they stay empty and the simulated network serves any unit.
  engine::AdMediation& sdk = engine::AdMediation::Current();
  sdk.initialized.Subscribe(this, &AdServiceInit::Initialize);
  isSubscribed = true;
  sdk.Initialize();
}

void AdServiceInit::OnDestroy() {
  if (!isSubscribed) return;
  engine::AdMediation& sdk = engine::AdMediation::Current();
  sdk.initialized.Unsubscribe(this, &AdServiceInit::Initialize);
  sdk.loaded.Unsubscribe(this, &AdServiceInit::OnRewardedAdLoaded);
  sdk.loadFailed.Unsubscribe(this, &AdServiceInit::OnRewardedAdLoadFailed);
  sdk.displayFailed.Unsubscribe(this, &AdServiceInit::OnRewardedAdDisplayFailed);
  sdk.hidden.Unsubscribe(this, &AdServiceInit::OnRewardedAdHidden);
  isSubscribed = false;
}

void AdServiceInit::Initialize() {
  engine::Log::Info("Ad SDK initialized");
  InitializeRewardedAds();
}

void AdServiceInit::InitializeRewardedAds() {
  engine::AdMediation& sdk = engine::AdMediation::Current();
  sdk.loaded.Subscribe(this, &AdServiceInit::OnRewardedAdLoaded);
  sdk.loadFailed.Subscribe(this, &AdServiceInit::OnRewardedAdLoadFailed);
  sdk.displayFailed.Subscribe(this, &AdServiceInit::OnRewardedAdDisplayFailed);
  sdk.hidden.Subscribe(this, &AdServiceInit::OnRewardedAdHidden);
  // Displayed, clicked and reward received are the SDK's own news: logged only.
  sdk.displayed.Subscribe([](const engine::AdInfo& info) {
    if (info.type == engine::AdType::Rewarded) engine::Log::Info("Rewarded ad displayed");
  });
  sdk.clicked.Subscribe([](const engine::AdInfo& info) {
    if (info.type == engine::AdType::Rewarded) engine::Log::Info("Rewarded ad clicked");
  });
  sdk.rewardReceived.Subscribe([](const engine::AdInfo& info) {
    if (info.type == engine::AdType::Rewarded) engine::Log::Info("Rewarded ad received reward");
  });
  sdk.revenuePaid.Subscribe([](const engine::AdInfo& info) {
    if (info.type == engine::AdType::Rewarded) engine::Log::Info("Rewarded ad revenue paid");
  });
  LoadRewardedAd();
}

void AdServiceInit::LoadRewardedAd() { engine::AdMediation::Current().Load(engine::AdType::Rewarded, currentRewardedAdUnitID); }

void AdServiceInit::OnRewardedAdLoaded(const engine::AdInfo& info) {
  if (info.type == engine::AdType::Rewarded) rewardedRetryAttempt = 0;
}

void AdServiceInit::OnRewardedAdLoadFailed(const engine::AdInfo& info, const engine::AdError& error) {
  if (info.type != engine::AdType::Rewarded) return;
  rewardedRetryAttempt += 1;
  const float delay = std::pow(2.0f, static_cast<float>(std::min(6, rewardedRetryAttempt)));
  engine::Log::Info("Rewarded ad failed to load with error code: " + std::to_string(error.code));
  engine::Ref<AdServiceInit> self(this);
  Helper::CoroutineHelper::WaitFor(delay, [self] {
    if (self) self->LoadRewardedAd();
  });
}

void AdServiceInit::OnRewardedAdDisplayFailed(const engine::AdInfo& info, const engine::AdError& error) {
  if (info.type != engine::AdType::Rewarded) return;
  engine::Log::Info("Rewarded ad failed to display with error code: " + std::to_string(error.code));
  LoadRewardedAd();
}

void AdServiceInit::OnRewardedAdHidden(const engine::AdInfo& info) {
  if (info.type != engine::AdType::Rewarded) return;
  engine::Log::Info("Rewarded ad dismissed");
  LoadRewardedAd();
}

bool AdServiceInit::IsShowRewardedAds() {
  if (!isShowAds) return false;
  engine::AdMediation& sdk = engine::AdMediation::Current();
  // A show never starts a load: a missing ad is on its way already.
  if (!sdk.IsReady(engine::AdType::Rewarded, currentRewardedAdUnitID)) return false;
  sdk.Show(engine::AdType::Rewarded, currentRewardedAdUnitID);
  return true;
}

void AdServiceInit::DumpState(nlohmann::json& out) const {
  out["IsBannerShowing"] = isBannerShowing;
  out["InterstitialRequests"] = interstitialRequests;
}

}  // namespace Tavo::Ads

ENGINE_REGISTER_TYPE(Tavo::Ads::AdServiceInit)
