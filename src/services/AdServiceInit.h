#pragma once
// The game's one gateway to the ad network: banner, interstitial between stages, rewarded ads.
// Exists once for the whole run.
#include <map>
#include <optional>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/services/AdMediation.h"
#include "engine/reflect/TypeInfo.h"
#include "roles/IAdService.h"

namespace Tavo::Ads {

class AdServiceInit : public HyperCasualGame::IAdService {
 public:
  static AdServiceInit* sSingleton() { return sInstance.get(); }

  bool IsShowAds() const { return isShowAds; }
  bool IsBannerShowing() const { return isBannerShowing; }

  // Shows the banner when hidden and hides it when showing.
  void ToggleBannerVisibilityAds();
  // Shows the interstitial when one is ready.
  void ShowInterstitialAds();
  // Shows the rewarded interstitial when one is ready (no caller in the game).
  void ShowRewardedInterstitialAds();
  // Shows the MRec when hidden and hides it when showing.
  void ToggleMRecVisibilityAds();
  void ShowMediationDebugger() override;
  bool IsMRecShowing() const { return isMRecShowing; }
  int InterstitialRetryAttempt() const { return interstitialRetryAttempt; }
  int RewardedInterstitialRetryAttempt() const { return rewardedInterstitialRetryAttempt; }
  const std::string& CurrentInterstitialAdUnitID() const { return currentInterstitialAdUnitID; }
  const std::string& CurrentBannerAdUnitID() const { return currentBannerAdUnitID; }
  bool IsShowRewardedAds() override;
  void ShowRewardedAds() { IsShowRewardedAds(); }
  RewardedShow LastRewardedShow() const override { return lastRewardedShow; }
  int RewardedRetryAttempt() const { return rewardedRetryAttempt; }
  const std::string& CurrentRewardedAdUnitID() const { return currentRewardedAdUnitID; }
  // How many interstitials were asked for (read by tests and the debug panel).
  int InterstitialRequests() const { return interstitialRequests; }
  // The last loading state of a full-screen format, as the debug panel shows it.
  const std::string& StatusText(engine::AdType type) const;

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
  // The unit identifiers of the platform family the game runs on; empty elsewhere.
  void ChooseAdUnits();
  // A full-screen format's unit, retry count and messages.
  struct Format;
  std::optional<Format> FormatOf(engine::AdType type);
  void Load(engine::AdType type);
  bool Show(engine::AdType type);
  void OnLoaded(const engine::AdInfo& info);
  void OnLoadFailed(const engine::AdInfo& info, const engine::AdError& error);
  void OnDisplayFailed(const engine::AdInfo& info, const engine::AdError& error);
  void OnHidden(const engine::AdInfo& info);
  void OnDisplayed(const engine::AdInfo& info);
  void OnClicked(const engine::AdInfo& info);
  void OnRewardReceived(const engine::AdInfo& info);
  void OnRevenuePaid(const engine::AdInfo& info);
  // The debug panel's status label of a format.
  void UpdateText(engine::AdType type, const std::string& text);

  std::string currentInterstitialAdUnitID, currentRewardedAdUnitID, currentRewardedInterstitialAdUnitID,
      currentBannerAdUnitID, currentMRecAdUnitID;
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;
  int rewardedInterstitialRetryAttempt = 0;
  bool isMRecShowing = false;
  RewardedShow lastRewardedShow = RewardedShow::None;
  bool isSubscribed = false;
  std::map<engine::AdType, std::string> statusText;
  static inline engine::Ref<AdServiceInit> sInstance;
};

}  // namespace Tavo::Ads
