#include "services/AdServiceInit.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/ServiceSettings.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/TextLabel.h"
#include "helper/CoroutineHelper.h"
#include "services/AdDebugHandler.h"

namespace Tavo::Ads {

using engine::AdType;

// What sets one full-screen format apart from another, so that the event handlers need no branch
// per format. The unit and retryAttempt pointers lead to fields of the AdServiceInit that built
// it, so a Format must not outlive that instance. For the interstitial, clicked and reward are
// null as well as displayed, and the handlers test these before logging.
struct AdServiceInit::Format {
  AdType type;
  std::string* unit;
  int* retryAttempt;
  const char* loadFailed;
  const char* displayFailed;
  const char* dismissed;
  const char* displayed;  // null: not logged for this format
  const char* clicked;
  const char* reward;
  const char* revenue;
};

// Gives nullopt for the banner and MRec, which have no retry counter or shared messages. The
// result is a copy, but writes through its pointers reach the instance's own fields.
std::optional<AdServiceInit::Format> AdServiceInit::FormatOf(AdType type) {
  // Built per call: the pointers are this instance's fields.
  Format formats[3];
  formats[0] = {AdType::Interstitial, &currentInterstitialAdUnitID, &interstitialRetryAttempt,
                "Interstitial failed to load with error code: ", "Interstitial failed to display with error code: ",
                "Interstitial dismissed", nullptr, nullptr, nullptr, "Interstitial revenue paid"};
  formats[1] = {AdType::Rewarded, &currentRewardedAdUnitID, &rewardedRetryAttempt,
                "Rewarded ad failed to load with error code: ", "Rewarded ad failed to display with error code: ",
                "Rewarded ad dismissed", "Rewarded ad displayed", "Rewarded ad clicked", "Rewarded ad received reward",
                "Rewarded ad revenue paid"};
  formats[2] = {AdType::RewardedInterstitial, &currentRewardedInterstitialAdUnitID, &rewardedInterstitialRetryAttempt,
                "Rewarded interstitial ad failed to load with error code: ",
                "Rewarded interstitial ad failed to display with error code: ", "Rewarded interstitial ad dismissed",
                "Rewarded interstitial ad displayed", "Rewarded interstitial ad clicked",
                "Rewarded interstitial ad received reward", "Rewarded interstitial ad revenue paid"};
  for (auto& f : formats)
    if (f.type == type) return f;
  return std::nullopt;
}

void AdServiceInit::Awake() {
  // One for the whole run: the copy each scene load brings goes.
  if (sInstance && sInstance.get() != this) {
    engine::Object::DontDestroyOnLoad(&gameObject());
    engine::Object::Destroy(&gameObject());
    return;
  }
  sInstance = this;
  engine::Object::DontDestroyOnLoad(&gameObject());
}

// Windows takes the Android identifiers and macOS the iOS ones, so desktop builds have units to
// ask for.
void AdServiceInit::ChooseAdUnits() {
  const engine::ServiceSettings& settings = engine::ServiceSettings::Current();
  const engine::AdUnitIds* units = nullptr;
  switch (engine::Application::platform()) {
    case engine::RuntimePlatform::Android:
    case engine::RuntimePlatform::WindowsPlayer: units = &settings.android; break;
    case engine::RuntimePlatform::IPhonePlayer:
    case engine::RuntimePlatform::OSXPlayer: units = &settings.ios; break;
    default: break;  // any other platform starts the SDK with empty identifiers
  }
  if (!units) return;
  currentInterstitialAdUnitID = units->interstitial;
  currentRewardedAdUnitID = units->rewarded;
  currentRewardedInterstitialAdUnitID = units->rewardedInterstitial;
  currentBannerAdUnitID = units->banner;
  currentMRecAdUnitID = units->mrec;
}

void AdServiceInit::Start() {
  if (sInstance.get() != this) return;
  ChooseAdUnits();
  engine::AdMediation& sdk = engine::AdMediation::Current();
  sdk.initialized.Subscribe(this, &AdServiceInit::Initialize);
  isSubscribed = true;
  sdk.SetSdkKey(engine::ServiceSettings::Current().adSdkKey);
  sdk.Initialize();
}

void AdServiceInit::OnDestroy() {
  // Only the instance that got through Start has subscriptions to remove; a duplicate leaves the
  // SDK alone.
  if (!isSubscribed) return;
  engine::AdMediation& sdk = engine::AdMediation::Current();
  for (auto* e : {&sdk.loaded, &sdk.hidden, &sdk.displayed, &sdk.clicked, &sdk.rewardReceived, &sdk.revenuePaid})
    e->UnsubscribeAll(this);
  // The two failure events also carry an error, so their type differs from those in the loop and
  // they are handled one by one.
  sdk.loadFailed.UnsubscribeAll(this);
  sdk.displayFailed.UnsubscribeAll(this);
  sdk.initialized.UnsubscribeAll(this);
  isSubscribed = false;
}

void AdServiceInit::Initialize() {
  engine::Log::Info("Ad SDK initialized");
  engine::AdMediation& sdk = engine::AdMediation::Current();
  // One subscription of each handler serves every format: the ad information names it.
  sdk.loaded.Subscribe(this, &AdServiceInit::OnLoaded);
  sdk.loadFailed.Subscribe(this, &AdServiceInit::OnLoadFailed);
  sdk.displayFailed.Subscribe(this, &AdServiceInit::OnDisplayFailed);
  sdk.hidden.Subscribe(this, &AdServiceInit::OnHidden);
  sdk.displayed.Subscribe(this, &AdServiceInit::OnDisplayed);
  sdk.clicked.Subscribe(this, &AdServiceInit::OnClicked);
  sdk.rewardReceived.Subscribe(this, &AdServiceInit::OnRewardReceived);
  sdk.revenuePaid.Subscribe(this, &AdServiceInit::OnRevenuePaid);
  Load(AdType::Interstitial);
  Load(AdType::Rewarded);
  Load(AdType::RewardedInterstitial);
  // The banner and the MRec stay hidden until their first toggle; the simulated network
  // serves them at the bottom centre on a black background.
  sdk.Load(AdType::BannerAd, currentBannerAdUnitID);
  sdk.Load(AdType::MRec, currentMRecAdUnitID);
  if (AdDebugHandler::IsAdsDebugOn()) sdk.ShowMediationDebugger();
}

// Takes full-screen formats only, since the result of FormatOf is used without a test; the callers
// pass one of the three or a type they have already checked.
void AdServiceInit::Load(AdType type) {
  auto f = FormatOf(type);
  UpdateText(type, "Loading...");
  engine::AdMediation::Current().Load(type, *f->unit);
}

void AdServiceInit::OnLoaded(const engine::AdInfo& info) {
  // The banner and MRec are only logged: they have no entry in FormatOf and no status label.
  if (info.type == AdType::BannerAd) return engine::Log::Info("Banner ad loaded");
  if (info.type == AdType::MRec) return engine::Log::Info("MRec ad loaded");
  auto f = FormatOf(info.type);
  if (!f) return;
  // A successful load also resets the retry counter, so the next failure starts again from the
  // shortest wait.
  UpdateText(info.type, "Loaded");
  *f->retryAttempt = 0;
}

void AdServiceInit::OnLoadFailed(const engine::AdInfo& info, const engine::AdError& error) {
  const std::string code = std::to_string(error.code);
  // The banner and MRec are left to the SDK's own refresh.
  if (info.type == AdType::BannerAd) return engine::Log::Info("Banner ad failed to load with error code: " + code);
  if (info.type == AdType::MRec) return engine::Log::Info("MRec ad failed to load with error code: " + code);
  auto f = FormatOf(info.type);
  if (!f) return;
  *f->retryAttempt += 1;
  // The wait doubles with each failure in a row: 2 seconds after the first, 4 after the second, up
  // to 64 from the sixth on. The counter itself keeps growing; only the shift is capped.
  const int delay = 1 << std::min(6, *f->retryAttempt);
  UpdateText(info.type, "Load failed: " + code + "\nRetrying in " + std::to_string(delay) + "s...");
  engine::Log::Info(f->loadFailed + code);
  // The wait can outlast this object, so the callback holds a Ref and tests it. The type is copied
  // because info is a reference that belongs to the event call.
  engine::Ref<AdServiceInit> self(this);
  const AdType type = info.type;
  Helper::CoroutineHelper::WaitFor(static_cast<float>(delay), [self, type] {
    if (self) self->Load(type);
  });
}

void AdServiceInit::OnDisplayFailed(const engine::AdInfo& info, const engine::AdError& error) {
  auto f = FormatOf(info.type);
  if (!f) return;
  engine::Log::Info(f->displayFailed + std::to_string(error.code));
  // Only a show still in progress becomes Unpaid, so a result already marked Paid stays. The
  // replacement is loaded at once, without the growing wait of OnLoadFailed.
  if (info.type == AdType::Rewarded && lastRewardedShow == RewardedShow::Showing) lastRewardedShow = RewardedShow::Unpaid;
  Load(info.type);
}

void AdServiceInit::OnHidden(const engine::AdInfo& info) {
  auto f = FormatOf(info.type);
  if (!f) return;
  engine::Log::Info(f->dismissed);
  // Closed before the network paid: the player forfeits the reward.
  if (info.type == AdType::Rewarded && lastRewardedShow == RewardedShow::Showing) lastRewardedShow = RewardedShow::Unpaid;
  // The ad just closed is used up, so the next one is requested now to be ready for a later show.
  Load(info.type);
}

void AdServiceInit::OnDisplayed(const engine::AdInfo& info) {
  // The interstitial has no message here, hence the test of the pointer as well as of the format.
  if (auto f = FormatOf(info.type); f && f->displayed) engine::Log::Info(f->displayed);
}

void AdServiceInit::OnClicked(const engine::AdInfo& info) {
  if (info.type == AdType::BannerAd) return engine::Log::Info("Banner ad clicked");
  if (info.type == AdType::MRec) return engine::Log::Info("MRec ad clicked");
  if (auto f = FormatOf(info.type); f && f->clicked) engine::Log::Info(f->clicked);
}

void AdServiceInit::OnRewardReceived(const engine::AdInfo& info) {
  if (auto f = FormatOf(info.type); f && f->reward) engine::Log::Info(f->reward);
  // Some networks report the reward just after the close: it still pays for the last show.
  if (info.type == AdType::Rewarded && lastRewardedShow != RewardedShow::None) lastRewardedShow = RewardedShow::Paid;
}

void AdServiceInit::OnRevenuePaid(const engine::AdInfo& info) {
  if (info.type == AdType::BannerAd) return engine::Log::Info("Banner ad revenue paid");
  if (info.type == AdType::MRec) return engine::Log::Info("MRec ad revenue paid");
  if (auto f = FormatOf(info.type)) engine::Log::Info(f->revenue);
}

// Returns whether the SDK was asked to show the ad, not whether it appeared; a failure to display
// arrives later through OnDisplayFailed. Like Load, it takes full-screen formats only.
bool AdServiceInit::Show(AdType type) {
  auto f = FormatOf(type);
  engine::AdMediation& sdk = engine::AdMediation::Current();
  // A show never starts a load: a missing ad is on its way already.
  if (!sdk.IsReady(type, *f->unit)) {
    UpdateText(type, "Ad not ready");
    return false;
  }
  UpdateText(type, "Showing");
  sdk.Show(type, *f->unit);
  return true;
}

void AdServiceInit::ShowInterstitialAds() {
  if (!isShowAds) return;
  // Counts requests rather than shows: one made while no ad is ready still counts, but one made
  // with ads switched off does not.
  ++interstitialRequests;
  engine::Log::Info("Interstitial requested");
  Show(AdType::Interstitial);
}

// Despite its name this starts a rewarded show. On false nothing was started and lastRewardedShow
// keeps the result of the earlier show.
bool AdServiceInit::IsShowRewardedAds() {
  if (!isShowAds) return false;
  if (!Show(AdType::Rewarded)) return false;
  lastRewardedShow = RewardedShow::Showing;
  return true;
}

void AdServiceInit::ShowRewardedInterstitialAds() {
  if (isShowAds) Show(AdType::RewardedInterstitial);
}

// The flag records what was last asked of the SDK, so the first call shows the banner and the next
// hides it. With ads switched off, neither the flag nor the banner changes.
void AdServiceInit::ToggleBannerVisibilityAds() {
  if (!isShowAds) return;
  engine::AdMediation& sdk = engine::AdMediation::Current();
  if (isBannerShowing) sdk.Hide(AdType::BannerAd, currentBannerAdUnitID);
  else sdk.Show(AdType::BannerAd, currentBannerAdUnitID);
  isBannerShowing = !isBannerShowing;
}

// Works as the banner toggle does, with a flag of its own, so the two can be visible
// independently.
void AdServiceInit::ToggleMRecVisibilityAds() {
  if (!isShowAds) return;
  engine::AdMediation& sdk = engine::AdMediation::Current();
  if (isMRecShowing) sdk.Hide(AdType::MRec, currentMRecAdUnitID);
  else sdk.Show(AdType::MRec, currentMRecAdUnitID);
  isMRecShowing = !isMRecShowing;
}

// Does not depend on isShowAds, so the debugger opens even with ads switched off.
void AdServiceInit::ShowMediationDebugger() { engine::AdMediation::Current().ShowMediationDebugger(); }

void AdServiceInit::UpdateText(AdType type, const std::string& text) {
  // Kept whatever the switch says, so that the panel of a later scene starts from it.
  if (type == AdType::Interstitial || type == AdType::Rewarded || type == AdType::RewardedInterstitial)
    statusText[type] = text;
  AdDebugHandler* panel = AdDebugHandler::sSingleton();
  // The label is touched only while debugging is on; EnableDebug copies the stored text to it when
  // debugging is switched on later.
  if (!panel || !AdDebugHandler::IsAdsDebugOn()) return;
  if (engine::TextLabel* label = panel->StatusText(type)) label->SetText(text);
}

const std::string& AdServiceInit::StatusText(AdType type) const {
  // A static empty string gives the returned reference something lasting to point to when a format
  // has no status yet.
  static const std::string none;
  // Uses find so that asking about a format adds no entry to the map.
  auto it = statusText.find(type);
  return it == statusText.end() ? none : it->second;
}

// Adds three keys to the caller's JSON object and leaves its other keys as they are.
void AdServiceInit::DumpState(nlohmann::json& out) const {
  out["IsBannerShowing"] = isBannerShowing;
  out["IsMRecShowing"] = isMRecShowing;
  out["InterstitialRequests"] = interstitialRequests;
}

}  // namespace Tavo::Ads

ENGINE_REGISTER_TYPE(Tavo::Ads::AdServiceInit)
