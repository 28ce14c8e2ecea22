#pragma once
// Keeps a pooled body from rising: upward speed is cut at every physics step.
#include "engine/physics/Rigidbody.h"
#include "pool/SpawnableObject.h"

namespace Tavo::HyperCasualGame::Effects {

class StopFalling : public HyperCasualGame::Pool::SpawnableObject {
 public:
  static void Reflect(engine::TypeInfo<StopFalling>&) {}

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Ref<engine::Rigidbody> rgBody;
};

}  // namespace Tavo::HyperCasualGame::Effects
