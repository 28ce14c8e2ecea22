#include "motion/AddGravity.h"

#include "engine/reflect/TypeRegistry.h"

#include "engine/core/GameObject.h"

namespace Tavo::HyperCasualGame::Motion {

void AddGravity::Start() { rgBody = GetComponentInChildren<engine::Rigidbody>(); }

void AddGravity::FixedUpdate() {
  if (!rgBody) return;
  engine::Vector3 v = rgBody->velocity();
  rgBody->SetVelocity({v.x, v.y - addedWeight, v.z});
}

}  // namespace Tavo::HyperCasualGame::Motion

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Motion::AddGravity)
