#pragma once
// Glides its object onto a target, then hides it. Runs once per enabling.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeInfo.h"
#include "helper/CoroutineRun.h"

namespace Tavo::HyperCasualGame::Stage {

class MoveTowardsTarget : public engine::MonoBehaviour {
 public:
  float WaitDuration() const { return waitDuration; }
  float MoveDuration() const { return moveDuration; }
  // The target is read when the wait ends, so it can still be set or changed during the wait; a
  // later call does not redirect a glide already started.
  void SetTarget(engine::GameObject* go) { target = go; }

  static void Reflect(engine::TypeInfo<MoveTowardsTarget>& t) {
    t.Field("waitDuration", &MoveTowardsTarget::waitDuration)
        .Field("moveDuration", &MoveTowardsTarget::moveDuration)
        .Field("target", &MoveTowardsTarget::target);
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float waitDuration = 0.0f;
  float moveDuration = 1.0f;
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::Collider> col;
  engine::Ref<engine::Rigidbody> rgBody;
  // Holds the wait first and then the glide, one run at a time.
  std::shared_ptr<Helper::CoroutineRun> cr;
};

}  // namespace Tavo::HyperCasualGame::Stage
