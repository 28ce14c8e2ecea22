#include "effects/DisableAfterDuration.h"

#include "engine/reflect/TypeRegistry.h"

#include <cmath>

#include "helper/CoroutineHelper.h"
#include "pool/SpawnablePool.h"

namespace Tavo::HyperCasualGame::Effects {

void DisableAfterDuration::Awake() {
  pool = GetComponentInParent<HyperCasualGame::Pool::SpawnablePool>();
  col = GetComponentInChildren<engine::Collider>(true);
  rgBody = GetComponentInChildren<engine::Rigidbody>(true);
  currentDuration = duration;
}

void DisableAfterDuration::OnEnable() { StartTimer(); }

void DisableAfterDuration::StartTimer() {
  if (cr) cr->StopCoroutine();
  engine::Ref<DisableAfterDuration> self(this);
  cr = Helper::CoroutineHelper::WaitFor(currentDuration, [self]() {
    if (self) self->Disable();
  });
}

void DisableAfterDuration::SetDuration(float newDuration) {
  currentDuration = newDuration;
  StartTimer();
}

void DisableAfterDuration::DisableCollider(float reenableAfter) {
  if (!col) return;
  col->SetEnabled(false);
  if (std::isinf(reenableAfter) && reenableAfter > 0) return;
  engine::Ref<engine::Collider> c = col;
  Helper::CoroutineHelper::WaitFor(reenableAfter, [c]() {
    if (c) c->SetEnabled(true);
  });
}

void DisableAfterDuration::AddForce(engine::Vector3 direction, engine::ForceMode forceMode) {
  if (rgBody) rgBody->AddForce(direction, forceMode);
}

void DisableAfterDuration::OnDisable() { Disable(); }

void DisableAfterDuration::Disable() {
  currentDuration = duration;
  if (col) col->SetEnabled(true);
  if (cr) cr->StopCoroutine();
  // The pool switches the copy off, which runs this again; the pool ignores that second return.
  if (pool) pool->ReturnObject(this);
}

}  // namespace Tavo::HyperCasualGame::Effects

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Effects::DisableAfterDuration)
