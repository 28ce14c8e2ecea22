#pragma once
// Scenery that says what the goal banner says ("GOAL" over the goal line): it goes when the
// banner comes, so the word never shows twice.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Goal {

class HideAtGoal : public engine::MonoBehaviour {
 public:
  static void Reflect(engine::TypeInfo<HideAtGoal>&) {}

 protected:
  void LateUpdate() override;
};

}  // namespace Tavo::HyperCasualGame::Goal
