#include "stage/MoveTowardsTarget.h"

#include "engine/reflect/TypeRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "helper/CoroutineHelper.h"

namespace Tavo::HyperCasualGame::Stage {

using Helper::CoroutineHelper;

void MoveTowardsTarget::Awake() {
  col = GetComponentInChildren<engine::Collider>(true);
  rgBody = GetComponentInChildren<engine::Rigidbody>(true);
}

void MoveTowardsTarget::OnEnable() {
  if (col) col->SetEnabled(false);
  if (rgBody) {
    rgBody->SetUseGravity(false);
    // Clears leftover motion so that it does not pull against the glide.
    rgBody->SetVelocity(engine::Vector3::zero);
  }
  engine::Ref<MoveTowardsTarget> self(this);
  // The wait is kept in the handle too, so that hiding the object during it cancels the glide.
  cr = CoroutineHelper::WaitFor(waitDuration, [self]() {
    // Without a target the wait ends with no glide, and the object is not hidden.
    if (!self || !self->target) return;
    self->cr = CoroutineHelper::LerpTo(self->transform(), self->target->transform(), self->moveDuration, [self]() {
      if (!self) return;
      // Disabling comes before hiding; OnDisable turns the collider and gravity back on for the
      // next use.
      self->SetEnabled(false);
      self->gameObject().SetActive(false);
    }, engine::Vector3::zero, true, engine::Space::Self);
  });
}

void MoveTowardsTarget::OnDisable() {
  if (col) col->SetEnabled(true);
  if (rgBody) rgBody->SetUseGravity(true);
  SetEnabled(false);
  if (cr) cr->StopCoroutine();
}

}  // namespace Tavo::HyperCasualGame::Stage

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Stage::MoveTowardsTarget)
