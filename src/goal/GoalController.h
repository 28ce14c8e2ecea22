#pragma once
// The goal of a stage: flies the didozi into the cola bottle and makes it erupt. Holds the
// bottle's skin switchers among its children.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Character {
class PlayerController;
}

namespace Tavo::HyperCasualGame::Stage {

class GoalController : public engine::MonoBehaviour {
 public:
  // Re-dresses the bottle in the equipped cola skin.
  void ChangeSkin();
  int ChangeCount() const { return changeCount; }
  // The player's minions have all reached the bottle: bubbles, then the eruption.
  void HandleShootingBubblesUpward(Character::PlayerController* playerController);
  int BubbleCount() const { return bubbleCount; }

  static void Reflect(engine::TypeInfo<GoalController>&) {}

 private:
  int changeCount = 0;
  int bubbleCount = 0;
};

}  // namespace Tavo::HyperCasualGame::Stage
