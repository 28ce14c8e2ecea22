#pragma once
// What the screens may ask of the ad service: a rewarded show and how it went, and the network's
// debugger. The service lives with the other online services above the screens; the UI and the
// options reach it through this interface. AdServiceInit is its one implementation.
#include "engine/core/MonoBehaviour.h"

namespace Tavo::HyperCasualGame {

class IAdService : public engine::MonoBehaviour {
 public:
  // How the last rewarded show went: still on screen, watched to its end (the network's reward
  // callback), or closed or failed before it paid.
  enum class RewardedShow { None, Showing, Paid, Unpaid };

  // Shows a rewarded ad when one is ready; false when ads are off or none is ready. True means
  // only that the ad was asked for: the caller grants the reward itself, once the show has paid.
  virtual bool IsShowRewardedAds() = 0;
  virtual RewardedShow LastRewardedShow() const = 0;
  virtual void ShowMediationDebugger() = 0;
};

}  // namespace Tavo::HyperCasualGame
