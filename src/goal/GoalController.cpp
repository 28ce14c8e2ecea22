#include "goal/GoalController.h"

#include "engine/reflect/TypeRegistry.h"

namespace Tavo::HyperCasualGame::Stage {

void GoalController::ChangeSkin() {
  // The bottle's skin switchers come with the bottle props; until then the look stays.
  ++changeCount;
}

void GoalController::HandleShootingBubblesUpward(Character::PlayerController*) { ++bubbleCount; }

}  // namespace Tavo::HyperCasualGame::Stage

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Stage::GoalController)
