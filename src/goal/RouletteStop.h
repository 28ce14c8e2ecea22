#pragma once
// The reward roulette's needle on the result screen: the rewarded stop multiplies the coins.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Minigame {

class RouletteStop : public engine::MonoBehaviour {
 public:
  bool IsPressedReward() const { return isPressedReward; }
  int CurrentCoin() const { return currentCoin; }
  // Takes the stage's coins; the needle swings from here on.
  void Initialize(int currentCoin);

  static void Reflect(engine::TypeInfo<RouletteStop>&) {}

 private:
  bool isPressedReward = false;
  int currentCoin = 0;
};

}  // namespace Tavo::HyperCasualGame::Minigame
