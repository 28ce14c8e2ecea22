#pragma once
// A pooled body that switches itself off (and so goes back to its pool) after a while.
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "helper/CoroutineRun.h"
#include "pool/SpawnableObject.h"

namespace Tavo::HyperCasualGame::Pool {
class SpawnablePool;
}

namespace Tavo::HyperCasualGame::Effects {

class DisableAfterDuration : public HyperCasualGame::Pool::SpawnableObject {
 public:
  void SetDuration(float duration);
  void DisableCollider(float reenableAfter);
  void AddForce(engine::Vector3 direction, engine::ForceMode forceMode);

  float CurrentDuration() const { return currentDuration; }

  static void Reflect(engine::TypeInfo<DisableAfterDuration>& t) { t.Field("duration", &DisableAfterDuration::duration); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StartTimer();
  void Disable();

  float duration = 1.0f;
  float currentDuration = 1.0f;
  engine::Ref<HyperCasualGame::Pool::SpawnablePool> pool;
  engine::Ref<engine::Collider> col;
  engine::Ref<engine::Rigidbody> rgBody;
  std::shared_ptr<Helper::CoroutineRun> cr;
};

}  // namespace Tavo::HyperCasualGame::Effects
