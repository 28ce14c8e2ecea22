/*
 * Gives a game object a simulated body, and keeps the settings, velocities and queued forces that
 * game code reads and writes. Nearly every call branches on world_: when set, the physics world
 * holds the live state and is asked or told; when null, fields or the transform stand in. Enabling
 * joins the current world, while disabling, destroying or destructing leaves it. Setters store
 * first and then notify the world, since it is handed only a reference to this object. Forces are
 * summed in pending_ instead of changing the velocity at once.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

float FixedDt() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->time().fixedDeltaTime : 0.02f;
}

// Zeroes the frozen axes; rotation picks which set of flags counts. With FreezePositionY, (3, 5,
// 1) becomes (3, 0, 1).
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
  // Without a running runtime Current() is null and nothing is joined.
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
  if (world_) world_->ApplyBodySettings(*this);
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
  // Bullet doesn't integrate sleeping bodies, so a resting one would keep hanging in place after
  // gravity comes on.
  if (world_ && use) world_->WakeBody(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // A change of this flag makes the world rebuild the body, so setting the same value again must
  // cost nothing.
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
  // Passing the current velocities back through their setters applies the new mask to motion
  // already under way: (2, -4, 0) becomes (2, 0, 0) once Y is frozen. This has to follow the
  // assignment of constraints_, which the setters read.
  SetVelocity(velocity());
  SetAngularVelocity(angularVelocity());
  if (world_) world_->WakeBody(*this);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  // Position freezes survive either way; only the rotation bits are set or cleared.
  SetConstraints(freeze ? constraints_ | RigidbodyConstraints::FreezeRotation
                        : constraints_ & ~RigidbodyConstraints::FreezeRotation);
}

void Rigidbody::SetDetectCollisions(bool detect) {
  if (detectCollisions_ == detect) return;
  detectCollisions_ = detect;
  if (world_) world_->BodyChanged(*this);
}

Vector3 Rigidbody::velocity() const { return world_ ? world_->BodyVelocity(*this) : velocity_; }

void Rigidbody::SetVelocity(const Vector3& v) {
  Vector3 masked = Masked(v, constraints_, false);
  if (world_) world_->SetBodyVelocity(*this, masked);
  else velocity_ = masked;
}

Vector3 Rigidbody::angularVelocity() const { return world_ ? world_->BodyAngularVelocity(*this) : angularVelocity_; }

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  Vector3 masked = Masked(w, constraints_, true);
  // Clamps the length and keeps the direction: with a limit of 7, (0, 10, 0) becomes (0, 7, 0).
  // Masking comes first so that spin about a frozen axis doesn't use up the limit.
  if (masked.sqrMagnitude() > maxAngularVelocity_ * maxAngularVelocity_)
    masked = masked.normalized() * maxAngularVelocity_;
  if (world_) world_->SetBodyAngularVelocity(*this, masked);
  else angularVelocity_ = masked;
}

void Rigidbody::SetMaxAngularVelocity(float w) { maxAngularVelocity_ = std::max(w, 0.0f); }

void Rigidbody::SetSleepThreshold(float threshold) {
  sleepThreshold_ = std::max(threshold, 0.0f);
  ApplySettings();
}

void Rigidbody::WakeUp() {
  if (world_) world_->WakeBody(*this);
}

void Rigidbody::Sleep() {
  if (world_) world_->SleepBody(*this);
}

bool Rigidbody::IsSleeping() const { return world_ && world_->BodySleeping(*this); }

void Rigidbody::SetCenterOfMass(const Vector3& local) {
  centerOfMass_ = local;
  if (world_) world_->BodyChanged(*this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  return world_ ? world_->BodyCenterOfMass(*this) : transform().TransformPoint(centerOfMass_);
}

Vector3 Rigidbody::inertiaTensor() const { return world_ ? world_->BodyInertia(*this) : Vector3(); }

Vector3 Rigidbody::position() const { return world_ ? world_->BodyPosition(*this) : transform().position(); }

void Rigidbody::SetPosition(const Vector3& p) {
  // The transform must move first, because TeleportBody takes the pose from it.
  transform().SetPosition(p);
  if (world_) world_->TeleportBody(*this);
}

Quaternion Rigidbody::rotation() const { return world_ ? world_->BodyRotation(*this) : transform().rotation(); }

void Rigidbody::SetRotation(const Quaternion& q) {
  transform().SetRotation(q);
  if (world_) world_->TeleportBody(*this);
}

void Rigidbody::MovePosition(const Vector3& p) {
  // The null pointer leaves rotation out of the request. In a world the move waits for the next
  // step; outside one it happens at once.
  if (world_) world_->MoveBody(*this, &p, nullptr);
  else transform().SetPosition(p);
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  if (world_) world_->MoveBody(*this, nullptr, &q);
  else transform().SetRotation(q);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  switch (mode) {
    // Continuous modes are scaled by the step length, so a force of 10 at a step of 0.02 adds 0.2,
    // the same as an impulse of 0.2. Repeated calls add up.
    case ForceMode::Force: pending_.linearPerMass += force * FixedDt(); break;
    case ForceMode::Impulse: pending_.linearPerMass += force; break;
    case ForceMode::Acceleration: pending_.linearDirect += force * FixedDt(); break;
    case ForceMode::VelocityChange: pending_.linearDirect += force; break;
    // An unknown mode returns before anything is queued or woken.
    default: return;
  }
  pending_.any = true;
  if (world_) world_->WakeBody(*this);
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
  if (world_) world_->WakeBody(*this);
}

// AddForce expects world axes, so the body's rotation turns the local vector first.
void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }
void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& point, ForceMode mode) {
  AddForce(force, mode);
  // The lever arm runs from the centre of mass: (0, 10, 0) applied 2 units along x from it gives a
  // torque of (0, 0, 20).
  AddTorque(Vector3::Cross(point - worldCenterOfMass(), force), mode);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  Vector3 r = worldPoint - worldCenterOfMass();
  // Spin adds to the linear velocity: turning at (0, 0, 3), a point at r = (2, 0, 0) gains (0, 6,
  // 0).
  return velocity() + Vector3::Cross(angularVelocity(), r);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Rigidbody)
