#pragma once
// What the result, shop and option screens may ask of the screen-space panels: a rewarded ad,
// the settings switches and the coin flight (the result screen's roulette and pay button are
// found through the game manager, by their types). UIHandler holds those screens' panels, so it
// sits above them; they reach it through this interface. UIHandler is its one implementation.
#include <functional>

namespace Tavo::HyperCasualGame {

class IUIHandler {
 public:
  virtual ~IUIHandler() = default;

  // The settings buttons' switches, stored at once.
  virtual void EnableBGM(bool isOn) = 0;
  virtual void EnableSFX(bool isOn) = 0;
  virtual void EnableVibration(bool isOn) = 0;
  // Shows a rewarded ad (or, in debug mode, grants without one); false when no ad could be shown.
  // The reward (`value` gold, then `onReward`) comes half a second after the ad started, and not
  // before the network has paid for it: an ad closed early pays nothing and runs `onForfeit`.
  virtual bool EnableRewardAds(int value, std::function<void()> onReward = {}, std::function<void()> onForfeit = {}) = 0;
  // The roulette's rewarded press for the analytics.
  virtual void LogRouletteRewardPress() = 0;
  // The result screen takes one choice: while the roulette's ad runs (and once it has paid) the
  // collect button is gone; an ad closed early brings it back.
  virtual void ShowCollectButton(bool show) = 0;
  // The coin-icon flight to the counter; returns how long it lasts.
  virtual float EnableFlowOfIcon(int count) = 0;
};

}  // namespace Tavo::HyperCasualGame
