#include "services/AdDebugHandler.h"

#include "debugging/DebugHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "roles/IGameManager.h"
#include "services/AdServiceInit.h"

namespace Tavo::Ads {

using HyperCasualGame::IGameManager;

bool AdDebugHandler::IsAdsDebugOn() {
  IGameManager* gm = IGameManager::sSingleton();
  const auto* debugging = gm ? gm->Found<Tavo::HyperCasualGame::Debugging::DebugHandler>() : nullptr;
  return debugging && debugging->IsEnableAdsDebug();
}

engine::TextLabel* AdDebugHandler::StatusText(engine::AdType type) const {
  switch (type) {
    case engine::AdType::Interstitial: return interstitialStatusText.get();
    case engine::AdType::Rewarded: return rewardedStatusText.get();
    case engine::AdType::RewardedInterstitial: return rewardedInterstitialStatusText.get();
    default: return nullptr;
  }
}

void AdDebugHandler::Awake() {
  if (sInstance && sInstance.get() != this) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  sInstance = this;
}

void AdDebugHandler::Start() {
  if (sInstance.get() != this) return;
  // Switching debugging on later (the options menu's hidden gesture) shows the panel too.
  if (IGameManager* gm = IGameManager::sSingleton(); gm && gm->Found<Tavo::HyperCasualGame::Debugging::DebugHandler>()) {
    debugHandler = gm->Found<Tavo::HyperCasualGame::Debugging::DebugHandler>();
    debugHandler->OnEnableDebugEvent().Subscribe(this, &AdDebugHandler::EnableDebug);
  }
  EnableDebug();
}

void AdDebugHandler::OnDestroy() {
  if (debugHandler) debugHandler->OnEnableDebugEvent().Unsubscribe(this, &AdDebugHandler::EnableDebug);
}

void AdDebugHandler::EnableDebug() {
  const bool on = IsAdsDebugOn();
  // Only ever switches the panel on; a call with debugging off leaves its visibility alone.
  if (on && transform().childCount() > 0) transform().GetChild(0).gameObject().SetActive(true);
  // Bound again on every call: unsubscribing first keeps one binding per button.
  const std::pair<engine::Ref<engine::Button>*, void (AdDebugHandler::*)()> bindings[] = {
      {&rewardedButton, &AdDebugHandler::OnRewarded}, {&interstitialButton, &AdDebugHandler::OnInterstitial},
      {&bannerButton, &AdDebugHandler::OnBanner},     {&mrecButton, &AdDebugHandler::OnMRec},
      {&debuggerButton, &AdDebugHandler::OnDebugger}};
  // Binding happens even while debugging is off. Buttons left unassigned are skipped, so a panel
  // may carry only some of them.
  for (auto [button, handler] : bindings) {
    if (!*button) continue;
    (*button)->onClick.Unsubscribe(this, handler);
    (*button)->onClick.Subscribe(this, handler);
  }
  // A panel of a new scene starts from what the service last reported.
  if (AdServiceInit* ads = AdServiceInit::sSingleton(); ads && on)
    for (auto type : {engine::AdType::Interstitial, engine::AdType::Rewarded, engine::AdType::RewardedInterstitial})
      if (engine::TextLabel* label = StatusText(type); label && !ads->StatusText(type).empty())
        label->SetText(ads->StatusText(type));
}

namespace {
// The game manager's ad service, as the buttons find it when pressed.
AdServiceInit* Ads() {
  IGameManager* gm = IGameManager::sSingleton();
  return gm ? dynamic_cast<AdServiceInit*>(gm->AdServiceInit()) : nullptr;
}
}  // namespace

void AdDebugHandler::OnRewarded() {
  if (auto* ads = Ads()) ads->ShowRewardedAds();
}
void AdDebugHandler::OnInterstitial() {
  if (auto* ads = Ads()) ads->ShowInterstitialAds();
}
void AdDebugHandler::OnBanner() {
  if (auto* ads = Ads()) ads->ToggleBannerVisibilityAds();
}
void AdDebugHandler::OnMRec() {
  if (auto* ads = Ads()) ads->ToggleMRecVisibilityAds();
}
void AdDebugHandler::OnDebugger() {
  if (auto* ads = Ads()) ads->ShowMediationDebugger();
}

}  // namespace Tavo::Ads

ENGINE_REGISTER_TYPE(Tavo::Ads::AdDebugHandler)
