#pragma once
// The ads debug panel: one button per ad operation and a status label for each full-screen
// format that mirrors its loading state. The panel is the first child of this object and shows
// only while the debug handler's ads-debug switch is on.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/services/AdMediation.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

namespace Tavo::HyperCasualGame::Debugging {
class DebugHandler;
}

namespace Tavo::Ads {

class AdDebugHandler : public engine::MonoBehaviour {
 public:
  static AdDebugHandler* sSingleton() { return sInstance.get(); }
  // Whether the game manager's debug handler has the ads debugging on.
  static bool IsAdsDebugOn();

  engine::TextLabel* RewardedStatusText() const { return rewardedStatusText.get(); }
  engine::TextLabel* InterstitialStatusText() const { return interstitialStatusText.get(); }
  engine::TextLabel* RewardedInterstitialStatusText() const { return rewardedInterstitialStatusText.get(); }
  // The status label of a full-screen format; null for the others.
  engine::TextLabel* StatusText(engine::AdType type) const;

  // Shows the panel when the ads debugging is on and binds the buttons to the ad service; run
  // before the first frame and again whenever debugging is switched on.
  void EnableDebug();

  static void Reflect(engine::TypeInfo<AdDebugHandler>& t) {
    t.Field("rewardedButton", &AdDebugHandler::rewardedButton)
        .Field("interstitialButton", &AdDebugHandler::interstitialButton)
        .Field("bannerButton", &AdDebugHandler::bannerButton)
        .Field("mrecButton", &AdDebugHandler::mrecButton)
        .Field("debuggerButton", &AdDebugHandler::debuggerButton)
        .Field("rewardedStatusText", &AdDebugHandler::rewardedStatusText)
        .Field("interstitialStatusText", &AdDebugHandler::interstitialStatusText)
        .Field("rewardedInterstitialStatusText", &AdDebugHandler::rewardedInterstitialStatusText);
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnRewarded();
  void OnInterstitial();
  void OnBanner();
  void OnMRec();
  void OnDebugger();

  engine::Ref<engine::Button> rewardedButton, interstitialButton, bannerButton, mrecButton, debuggerButton;
  engine::Ref<engine::TextLabel> rewardedStatusText, interstitialStatusText, rewardedInterstitialStatusText;
  engine::Ref<HyperCasualGame::Debugging::DebugHandler> debugHandler;
  static inline engine::Ref<AdDebugHandler> sInstance;
};

}  // namespace Tavo::Ads
