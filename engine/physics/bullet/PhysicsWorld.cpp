#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/Internal.h"
#include "engine/physics/bullet/WorldImpl.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;

// --- the subsystem ------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<physics_detail::WorldImpl>()) {}
// Defined here because the unique_ptr needs the complete WorldImpl type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

// Null when no runtime exists, so callers have to check the result.
PhysicsWorld* PhysicsWorld::Current() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? &rt->GetSubsystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::FixedStep(float dt) { impl_->Step(dt); }
void PhysicsWorld::SceneActivated() { impl_->ReserveForPlay(); }
void PhysicsWorld::SyncTransforms() { impl_->Sync(false, 0); }

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsWorld::bulletObjectCount() const { return impl_->world.getNumCollisionObjects(); }
// Counts pairs whose fattened volumes overlap, including ones that do not touch. touchingPairCount
// is kept separately.
int PhysicsWorld::broadphasePairCount() const {
  return impl_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
}
int PhysicsWorld::touchingPairCount() const { return impl_->touchingCount; }

void PhysicsWorld::AddBody(Rigidbody& rb) {
  // The back pointer is set before the implementation runs and, on removal, cleared only after it,
  // so it is valid throughout both calls.
  rb.world_ = this;
  impl_->AddBody(rb);
}
void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  impl_->RemoveBody(rb);
  rb.world_ = nullptr;
}
void PhysicsWorld::BodyChanged(Rigidbody& rb) {
  if (rb.rec_) impl_->MarkBodyDirty(*rb.rec_);
}
void PhysicsWorld::AddCollider(Collider& c) {
  c.world_ = this;
  impl_->AddCollider(c);
}
void PhysicsWorld::RemoveCollider(Collider& c) {
  impl_->RemoveCollider(c);
  c.world_ = nullptr;
}
void PhysicsWorld::ColliderShapeChanged(Collider& c) {
  if (c.rec_) impl_->MarkColliderDirty(*c.rec_);
}


bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           bool hitTriggers, RaycastHit* hit) {
  return impl_->Raycast(origin, direction, maxDistance, layerMask, hitTriggers, hit);
}
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 int layerMask, bool hitTriggers) {
  return impl_->RaycastAll(origin, direction, maxDistance, layerMask, hitTriggers);
}
bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              int layerMask, bool hitTriggers, RaycastHit* hit) {
  return impl_->SphereCast(origin, radius, direction, maxDistance, layerMask, hitTriggers, hit);
}
std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                                   bool hitTriggers) {
  return impl_->OverlapSphere(position, radius, layerMask, hitTriggers);
}

// --- a body's simulated state -------------------------------------------------------------
// Called only while the body is in this world, so its record is there.

void PhysicsWorld::ApplyBodySettings(Rigidbody& rb) {
  // Settings are pushed straight to Bullet only for a record that is in the world and not already
  // marked dirty.
  if (rb.rec_ && !rb.rec_->dirty && rb.rec_->inWorld) impl_->ApplyBodySettings(*rb.rec_);
}

void PhysicsWorld::WakeBody(Rigidbody& rb) {
  if (rb.rec_) rb.rec_->body->activate(true);
}

// Both velocities are zeroed first, because Bullet keeps them on a sleeping body and a later wake
// would carry on with the old motion.
void PhysicsWorld::SleepBody(Rigidbody& rb) {
  if (!rb.rec_ || rb.rec_->kinematic) return;
  btRigidBody& body = *rb.rec_->body;
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.setActivationState(ISLAND_SLEEPING);
}

// Kinematic bodies and bodies without a record never count as sleeping.
bool PhysicsWorld::BodySleeping(const Rigidbody& rb) const {
  return rb.rec_ && !rb.rec_->kinematic && !rb.rec_->body->isActive();
}

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody& rb) const {
  return rb.rec_ ? FromBt(rb.rec_->body->getLinearVelocity()) : rb.velocity_;
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, const Vector3& v) {
  if (!rb.rec_ || rb.rec_->kinematic) return;
  rb.rec_->body->setLinearVelocity(ToBt(v));
  // Bullet does not move a sleeping body, so a nonzero velocity has to wake it. Setting zero
  // leaves a sleeping body asleep.
  if (v.sqrMagnitude() > 0) rb.rec_->body->activate(true);
}

Vector3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& rb) const {
  return rb.rec_ ? FromBt(rb.rec_->body->getAngularVelocity()) : rb.angularVelocity_;
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody& rb, const Vector3& w) {
  if (!rb.rec_ || rb.rec_->kinematic) return;
  rb.rec_->body->setAngularVelocity(ToBt(w));
  if (w.sqrMagnitude() > 0) rb.rec_->body->activate(true);
}

Vector3 PhysicsWorld::BodyCenterOfMass(const Rigidbody& rb) const {
  // Without a record the local centre is carried through the transform. With one, the origin of
  // Bullet's body pose already is the centre of mass.
  if (!rb.rec_) return rb.transform().TransformPoint(rb.centerOfMass_);
  return FromBt(rb.rec_->body->getWorldTransform().getOrigin());
}

Vector3 PhysicsWorld::BodyInertia(const Rigidbody& rb) const {
  if (!rb.rec_ || rb.rec_->kinematic) return {};
  btVector3 inv = rb.rec_->body->getInvInertiaDiagLocal();
  // Bullet stores inverse inertia, where 0 means the axis cannot be turned. That is reported as 0
  // rather than dividing by it, while 0.5 becomes 2.
  auto flip = [](btScalar x) { return x > 0 ? 1.0f / x : 0.0f; };
  return {flip(inv.x()), flip(inv.y()), flip(inv.z())};
}

Vector3 PhysicsWorld::BodyPosition(const Rigidbody& rb) const {
  if (!rb.rec_) return rb.transform().position();
  const btTransform& pose = rb.rec_->body->getWorldTransform();
  Quaternion q = FromBt(pose.getRotation());
  // Undoes the centre-of-mass offset in the body's current rotation. With a centre of (0, 1, 0)
  // and Bullet's origin at (0, 3, 0), an unrotated body is at (0, 2, 0), and one turned half a
  // circle about z is at (0, 4, 0).
  return FromBt(pose.getOrigin()) - q * rb.centerOfMass_;
}

Quaternion PhysicsWorld::BodyRotation(const Rigidbody& rb) const {
  if (!rb.rec_) return rb.transform().rotation();
  return FromBt(rb.rec_->body->getWorldTransform().getRotation());
}

void PhysicsWorld::TeleportBody(Rigidbody& rb) {
  physics_detail::BodyRec* b = rb.rec_;
  if (!b) return;
  impl_->Teleport(*b, impl_->BodyPoseFromTransform(*b));
  // Recording the version after the teleport marks this transform change as handled, so it is not
  // taken for a fresh move by game code.
  b->version = physics_detail::Clean(rb.transform());
}

// Only stores the target on the record; the pose does not change here. A later call overwrites the
// parts it passes and leaves the others standing.
void PhysicsWorld::MoveBody(Rigidbody& rb, const Vector3* position, const Quaternion* rotation) {
  physics_detail::BodyRec* b = rb.rec_;
  if (!b) return;
  if (position) {
    b->moveTarget = true;
    b->movePosition = ToBt(*position);
  }
  if (rotation) {
    // A rotation on its own still needs a position target, so the current position is held. A
    // position target set earlier is kept.
    if (!b->moveTarget) {
      b->moveTarget = true;
      b->movePosition = ToBt(BodyPosition(rb));
    }
    b->moveTargetRotation = true;
    b->moveRotation = ToBt(rotation->normalized());
  }
}

Rigidbody* PhysicsWorld::ColliderBody(const Collider& c) const {
  return c.rec_ && c.rec_->body ? c.rec_->body->rb : nullptr;
}

// A collider with a record reports the trigger state held there, which may differ from its current
// setting.
bool PhysicsWorld::ColliderJoinedAsTrigger(const Collider& c) const { return c.rec_ ? c.rec_->trigger : c.isTrigger(); }

Bounds PhysicsWorld::ColliderBounds(const Collider& c) const {
  // Without a shape the bounds shrink to a point at the transform's position.
  if (!c.rec_ || !c.rec_->shape) return Bounds(c.transform().position(), Vector3());
  btVector3 mn, mx;
  // The box is aligned to the world axes, so it grows with rotation: a unit cube turned 45 degrees
  // about y is about 1.41 wide in x and z.
  c.rec_->shape->getAabb(impl_->ColliderWorldPose(*c.rec_), mn, mx);
  Bounds b;
  b.SetMinMax(FromBt(mn), FromBt(mx));
  return b;
}

}  // namespace engine
