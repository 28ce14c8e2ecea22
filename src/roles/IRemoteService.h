#pragma once
// What the game's parts may ask of the remote configuration service: whether its start-up check
// has run, and the analytics events. The service hands its tuning records to the camera, the
// character, the goal, the shop and the sky, so it sits above them; they reach it through this
// interface. RemoteServiceInit is its one implementation.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace Tavo::HyperCasualGame {

class IRemoteService : public engine::MonoBehaviour {
 public:
  // The service of the run, or null.
  static IRemoteService* sSingleton() { return sInstance.get(); }

  virtual bool IsCheckedAndroidSafeToUse() const = 0;
  // Reward-button locations of the analytics events; callers pass these, not literals.
  virtual const std::string& RewardButtonPressed_GetCoin() const = 0;
  virtual const std::string& RewardButtonPressed_Roulette() const = 0;
  virtual const std::string& RewardButtonPressed_EndOfStageInShop() const = 0;
  // The analytics event `name` + `str` with the success parameter 1.
  virtual void ABTestCustomEventBool(const std::string& name, const std::string& str) = 0;
  // The analytics event `name` with the value parameter `value`.
  virtual void ABTestCustomEventValue(const std::string& name, int value) = 0;
  // "Reward" + the button's location (one of the RewardButtonPressed_ names).
  virtual void LogPressedRewardButton(const std::string& pressedLocationStr) = 0;

 protected:
  static inline engine::Ref<IRemoteService> sInstance;
};

}  // namespace Tavo::HyperCasualGame
