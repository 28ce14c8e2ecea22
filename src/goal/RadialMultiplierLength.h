#pragma once
// The roulette's wheel: its multiplier sectors in ascending order of their bounds.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"
#include "goal/MinigameMultiplier.h"

namespace Tavo::HyperCasualGame::Goal {

class RadialMultiplierLength : public engine::MonoBehaviour {
 public:
  const std::vector<MinigameMultiplier>& MinigameMultiplierList() const { return minigameMultiplierList; }
  // Replaces the sectors; each image is filled to its sector's bound, so drawing and rule agree.
  void SetMinigameMultiplierList(std::vector<MinigameMultiplier> list);
  // The multiplier of the first sector whose bound is at least value; 1 past the last one.
  int GetMultiplication(float value) const;

  static void Reflect(engine::TypeInfo<RadialMultiplierLength>& t) {
    t.Field("minigameMultiplierList", &RadialMultiplierLength::minigameMultiplierList);
  }
  void OnFieldsChanged() override { ApplyFill(); }

 protected:
  void Awake() override { ApplyFill(); }

 private:
  void ApplyFill();
  std::vector<MinigameMultiplier> minigameMultiplierList;
};

}  // namespace Tavo::HyperCasualGame::Goal
