#include "effects/StopFalling.h"

#include "engine/reflect/TypeRegistry.h"

#include "engine/core/GameObject.h"

namespace Tavo::HyperCasualGame::Effects {

void StopFalling::Start() { rgBody = GetComponentInChildren<engine::Rigidbody>(); }

void StopFalling::FixedUpdate() {
  if (!rgBody) return;
  engine::Vector3 v = rgBody->velocity();
  if (v.y > 0) rgBody->SetVelocity({v.x, 0.0f, v.z});
}

}  // namespace Tavo::HyperCasualGame::Effects

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Effects::StopFalling)
