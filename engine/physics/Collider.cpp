#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/WorldImpl.h"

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
  return Source() && Source()(go, out) && !out.empty();
}

Collider::~Collider() {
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
  if (rec_ && rec_->trigger != isTrigger_) {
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

Rigidbody* Collider::attachedRigidbody() const { return rec_ && rec_->body ? rec_->body->rb : nullptr; }

Bounds Collider::bounds() const {
  if (!rec_ || !rec_->shape) return Bounds(transform().position(), Vector3());
  btVector3 mn, mx;
  rec_->shape->getAabb(world_->impl().ColliderWorldPose(*rec_), mn, mx);
  Bounds b;
  b.SetMinMax(physics_detail::FromBt(mn), physics_detail::FromBt(mx));
  return b;
}

void Collider::SetFriction(float friction) {
  if (friction_ == friction) return;
  friction_ = friction;
  ShapeChanged();
}

}  // namespace engine
