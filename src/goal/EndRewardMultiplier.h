#pragma once
// The end multiplier set by the floor the player lands on past the goal line. It lives for the
// whole run of the app and is never reset between stages: a stage whose floors never set it
// pays with the value an earlier stage left.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Goal {

class EndRewardMultiplier : public engine::MonoBehaviour {
 public:
  static int MultiplyBy() { return multiplyBy; }
  void SetMultiplier(int multiplier);

  static void Reflect(engine::TypeInfo<EndRewardMultiplier>&) {}

 private:
  static inline int multiplyBy = 1;
};

}  // namespace Tavo::HyperCasualGame::Goal
