#include "goal/ColaDidozi.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Goal::ColaDidozi)

namespace Tavo::HyperCasualGame::Goal {

void ColaDidozi::Start() {
  // The bottle stands at the height of the stage's fall-out, wherever the stage puts the goal.
  engine::GameObject* floor = engine::GameObject::FindWithTag("GameOver");
  engine::Transform* parent = transform().parent();
  if (!floor || !parent) return;
  engine::Vector3 p = parent->position();
  parent->SetPosition({p.x, floor->transform().position().y, p.z});
}

}  // namespace Tavo::HyperCasualGame::Goal
