#include "pool/ColliderHelper.h"

#include "engine/reflect/TypeRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Rigidbody.h"

namespace Tavo::HyperCasualGame::Pool {

void ColliderHelper::CopyValueOnto(const engine::Collider& source, engine::Collider& pasteOnto) {
  pasteOnto.SetEnabled(source.enabled());
  pasteOnto.SetIsTrigger(source.isTrigger());
  // The shapes are looked up on the objects rather than cast from the arguments: a copy's
  // first collider may be of another kind than the template's on a reshaped child.
  if (source.GetComponent<engine::BoxCollider>()) HandleBoxColliderCopy(source, pasteOnto);
  else if (source.GetComponent<engine::CapsuleCollider>()) HandleCapsuleColliderCopy(source, pasteOnto);
  else if (source.GetComponent<engine::SphereCollider>()) HandleSphereColliderCopy(source, pasteOnto);
}

void ColliderHelper::HandleBoxColliderCopy(const engine::Collider& source, engine::Collider& pasteOnto) {
  auto* from = source.GetComponent<engine::BoxCollider>();
  auto* to = pasteOnto.GetComponent<engine::BoxCollider>();
  if (!from || !to) return;
  to->SetCenter(from->center());
  to->SetSize(from->size());
}

void ColliderHelper::HandleCapsuleColliderCopy(const engine::Collider& source, engine::Collider& pasteOnto) {
  auto* from = source.GetComponent<engine::CapsuleCollider>();
  auto* to = pasteOnto.GetComponent<engine::CapsuleCollider>();
  if (!from || !to) return;
  to->SetCenter(from->center());
  to->SetRadius(from->radius());
  to->SetHeight(from->height());
  to->SetDirection(from->direction());
}

void ColliderHelper::HandleSphereColliderCopy(const engine::Collider& source, engine::Collider& pasteOnto) {
  auto* from = source.GetComponent<engine::SphereCollider>();
  auto* to = pasteOnto.GetComponent<engine::SphereCollider>();
  if (!from || !to) return;
  to->SetCenter(from->center());
  to->SetRadius(from->radius());
}

void ColliderHelper::CopyValueOnto(const engine::Rigidbody& source, engine::Rigidbody& pasteOnto) {
  pasteOnto.SetMass(source.mass());
  pasteOnto.SetDrag(source.drag());
  pasteOnto.SetAngularDrag(source.angularDrag());
  pasteOnto.SetUseGravity(source.useGravity());
  pasteOnto.SetIsKinematic(source.isKinematic());
  pasteOnto.SetInterpolation(source.interpolation());
  pasteOnto.SetCollisionDetectionMode(source.collisionDetectionMode());
  pasteOnto.SetConstraints(source.constraints());
}

}  // namespace Tavo::HyperCasualGame::Pool
