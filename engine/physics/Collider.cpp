/*
 * Ties a collider's life to the physics world: enabling joins it, while disabling, destroying or
 * destruction leaves it. world_ is non-null just while it has joined, so the leave paths can run
 * one after another. Field changes are passed on through ShapeChanged, but a changed trigger flag
 * makes the collider leave and rejoin.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
Collider::MeshPointsSource& Source() {
  static Collider::MeshPointsSource source;
  return source;
}
}  // namespace

void Collider::SetMeshPointsSource(MeshPointsSource source) { Source() = std::move(source); }

bool Collider::MeshPointsOf(const GameObject& go, std::vector<Vector3>& out) {
  out.clear();
  // True guarantees at least one point, which FitToPoints relies on when it reads front().
  return Source() && Source()(go, out) && !out.empty();
}

Collider::~Collider() {
  // The derived part is already gone, so the removal must not call shape().
  if (world_) world_->RemoveCollider(*this);
}

void Collider::Awake() {
  // A collider added by code (not read from a scene or copied) fits its object's mesh.
  if (fieldsFromData_) return;
  std::vector<Vector3> points;
  if (MeshPointsOf(gameObject(), points)) FitToPoints(points);
}

void Collider::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider::OnDestroy() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider::OnFieldsChanged() {
  fieldsFromData_ = true;
  if (world_ && world_->ColliderJoinedAsTrigger(*this) != isTrigger_) {
    // RemoveCollider clears world_, so the pointer is kept for the rejoin.
    PhysicsWorld* w = world_;
    w->RemoveCollider(*this);
    w->AddCollider(*this);
    return;
  }
  ShapeChanged();
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  // A collider that turns into a trigger (or back) is a new participant: its contacts start over.
  if (PhysicsWorld* w = world_) {
    w->RemoveCollider(*this);
    w->AddCollider(*this);
  }
}

void Collider::ShapeChanged() {
  if (world_) world_->ColliderShapeChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return world_ ? world_->ColliderBody(*this) : nullptr; }

Bounds Collider::bounds() const {
  return world_ ? world_->ColliderBounds(*this) : Bounds(transform().position(), Vector3());
}

void Collider::SetFriction(float friction) {
  if (friction_ == friction) return;
  friction_ = friction;
  // A static collider's friction is read when its Bullet object is made, hence the rebuild.
  ShapeChanged();
}

}  // namespace engine
