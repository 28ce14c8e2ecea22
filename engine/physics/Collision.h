#pragma once
// What OnCollisionEnter/Exit receive: the other side of the contact, seen from the receiver.
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;
namespace physics_detail {
struct WorldImpl;
}

struct ContactPoint {
  Vector3 point;
  // Points from the other collider towards the receiving one.
  Vector3 normal;
  // Negative while the shapes overlap.
  float separation = 0.0f;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

class Collision {
 public:
  Collision() = default;

  // The collider touched, and its body (null when it is static).
  Collider* collider() const { return collider_; }
  Rigidbody* rigidbody() const { return rigidbody_; }
  // The body's object when there is a body, else the collider's (as the usual engine).
  GameObject& gameObject() const;
  Transform& transform() const;
  // Velocity of the other side relative to the receiver, just before the contact.
  Vector3 relativeVelocity() const { return relativeVelocity_; }
  // The impulse the solver applied to resolve the contact in this step.
  Vector3 impulse() const { return impulse_; }

  int contactCount() const { return static_cast<int>(contacts_.size()); }
  const ContactPoint& GetContact(int index) const { return contacts_.at(static_cast<std::size_t>(index)); }
  const std::vector<ContactPoint>& contacts() const { return contacts_; }

 private:
  friend struct physics_detail::WorldImpl;
  Collider* collider_ = nullptr;
  Rigidbody* rigidbody_ = nullptr;
  Vector3 relativeVelocity_;
  Vector3 impulse_;
  std::vector<ContactPoint> contacts_;
};

}  // namespace engine
