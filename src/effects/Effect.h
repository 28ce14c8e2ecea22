#pragma once
// A pooled particle effect: plays once where it is spawned and goes back to its pool.
#include "engine/render/ParticleSystem.h"
#include "pool/SpawnableObject.h"

namespace Tavo::HyperCasualGame::Pool {
class SpawnablePool;
}

namespace Tavo::HyperCasualGame::Effects {

class Effect : public Pool::SpawnableObject {
 public:
  static void Reflect(engine::TypeInfo<Effect>&) {}

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<Pool::SpawnablePool> pool;
  engine::Ref<engine::ParticleSystem> ps;
};

}  // namespace Tavo::HyperCasualGame::Effects
