#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/bullet/WorldImpl.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {

float FixedDt() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->time().fixedDeltaTime : 0.02f;
}

Vector3 Masked(const Vector3& v, RigidbodyConstraints c, bool rotation) {
  using RC = RigidbodyConstraints;
  Vector3 out = v;
  if (HasFlag(c, rotation ? RC::FreezeRotationX : RC::FreezePositionX)) out.x = 0;
  if (HasFlag(c, rotation ? RC::FreezeRotationY : RC::FreezePositionY)) out.y = 0;
  if (HasFlag(c, rotation ? RC::FreezeRotationZ : RC::FreezePositionZ)) out.z = 0;
  return out;
}

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnFieldsChanged() {
  if (world_) world_->BodyChanged(*this);
}

void Rigidbody::ApplySettings() {
  if (rec_ && !rec_->dirty && rec_->inWorld) world_->impl().ApplyBodySettings(*rec_);
}

void Rigidbody::SetMass(float mass) {
  mass_ = mass;
  ApplySettings();
}
void Rigidbody::SetDrag(float drag) { drag_ = drag; }
void Rigidbody::SetAngularDrag(float drag) { angularDrag_ = drag; }

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  ApplySettings();
  if (rec_ && use) rec_->body->activate(true);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  if (world_) world_->BodyChanged(*this);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  collisionDetectionMode_ = mode;
  ApplySettings();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints & RigidbodyConstraints::FreezeAll;
  ApplySettings();
  SetVelocity(velocity());
  SetAngularVelocity(angularVelocity());
  if (rec_) rec_->body->activate(true);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  SetConstraints(freeze ? constraints_ | RigidbodyConstraints::FreezeRotation
                        : constraints_ & ~RigidbodyConstraints::FreezeRotation);
}

void Rigidbody::SetDetectCollisions(bool detect) {
  if (detectCollisions_ == detect) return;
  detectCollisions_ = detect;
  if (world_) world_->BodyChanged(*this);
}

Vector3 Rigidbody::velocity() const {
  return rec_ ? FromBt(rec_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
  Vector3 masked = Masked(v, constraints_, false);
  if (rec_) {
    if (rec_->kinematic) return;
    rec_->body->setLinearVelocity(ToBt(masked));
    if (masked.sqrMagnitude() > 0) rec_->body->activate(true);
  } else {
    velocity_ = masked;
  }
}

Vector3 Rigidbody::angularVelocity() const {
  return rec_ ? FromBt(rec_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  Vector3 masked = Masked(w, constraints_, true);
  if (masked.sqrMagnitude() > maxAngularVelocity_ * maxAngularVelocity_)
    masked = masked.normalized() * maxAngularVelocity_;
  if (rec_) {
    if (rec_->kinematic) return;
    rec_->body->setAngularVelocity(ToBt(masked));
    if (masked.sqrMagnitude() > 0) rec_->body->activate(true);
  } else {
    angularVelocity_ = masked;
  }
}

void Rigidbody::SetMaxAngularVelocity(float w) { maxAngularVelocity_ = std::max(w, 0.0f); }

void Rigidbody::SetSleepThreshold(float threshold) {
  sleepThreshold_ = std::max(threshold, 0.0f);
  ApplySettings();
}

void Rigidbody::WakeUp() {
  if (rec_) rec_->body->activate(true);
}

void Rigidbody::Sleep() {
  if (!rec_ || rec_->kinematic) return;
  rec_->body->setLinearVelocity(btVector3(0, 0, 0));
  rec_->body->setAngularVelocity(btVector3(0, 0, 0));
  rec_->body->setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const { return rec_ && !rec_->kinematic && !rec_->body->isActive(); }

void Rigidbody::SetCenterOfMass(const Vector3& local) {
  centerOfMass_ = local;
  if (world_) world_->BodyChanged(*this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (rec_) return FromBt(rec_->body->getWorldTransform().getOrigin());
  return transform().TransformPoint(centerOfMass_);
}

Vector3 Rigidbody::inertiaTensor() const {
  if (!rec_ || rec_->kinematic) return {};
  btVector3 inv = rec_->body->getInvInertiaDiagLocal();
  auto flip = [](btScalar x) { return x > 0 ? 1.0f / x : 0.0f; };
  return {flip(inv.x()), flip(inv.y()), flip(inv.z())};
}

Vector3 Rigidbody::position() const {
  if (!rec_) return transform().position();
  const btTransform& pose = rec_->body->getWorldTransform();
  Quaternion q = FromBt(pose.getRotation());
  return FromBt(pose.getOrigin()) - q * centerOfMass_;
}

void Rigidbody::SetPosition(const Vector3& p) {
  transform().SetPosition(p);
  if (!rec_) return;
  auto& impl = world_->impl();
  impl.Teleport(*rec_, impl.BodyPoseFromTransform(*rec_));
  (void)transform().position();
  rec_->version = transform().worldVersion();
}

Quaternion Rigidbody::rotation() const {
  if (!rec_) return transform().rotation();
  return FromBt(rec_->body->getWorldTransform().getRotation());
}

void Rigidbody::SetRotation(const Quaternion& q) {
  transform().SetRotation(q);
  if (!rec_) return;
  auto& impl = world_->impl();
  impl.Teleport(*rec_, impl.BodyPoseFromTransform(*rec_));
  (void)transform().position();
  rec_->version = transform().worldVersion();
}

void Rigidbody::MovePosition(const Vector3& p) {
  if (!rec_) {
    transform().SetPosition(p);
    return;
  }
  rec_->moveTarget = true;
  rec_->movePosition = ToBt(p);
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  if (!rec_) {
    transform().SetRotation(q);
    return;
  }
  if (!rec_->moveTarget) {
    rec_->moveTarget = true;
    rec_->movePosition = ToBt(position());
  }
  rec_->moveTargetRotation = true;
  rec_->moveRotation = ToBt(q.normalized());
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: pending_.linearPerMass += force * FixedDt(); break;
    case ForceMode::Impulse: pending_.linearPerMass += force; break;
    case ForceMode::Acceleration: pending_.linearDirect += force * FixedDt(); break;
    case ForceMode::VelocityChange: pending_.linearDirect += force; break;
    default: return;
  }
  pending_.any = true;
  if (rec_) rec_->body->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: pending_.angularPerInertia += torque * FixedDt(); break;
    case ForceMode::Impulse: pending_.angularPerInertia += torque; break;
    case ForceMode::Acceleration: pending_.angularDirect += torque * FixedDt(); break;
    case ForceMode::VelocityChange: pending_.angularDirect += torque; break;
    default: return;
  }
  pending_.any = true;
  if (rec_) rec_->body->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }
void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& point, ForceMode mode) {
  AddForce(force, mode);
  AddTorque(Vector3::Cross(point - worldCenterOfMass(), force), mode);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  Vector3 r = worldPoint - worldCenterOfMass();
  return velocity() + Vector3::Cross(angularVelocity(), r);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Rigidbody)
