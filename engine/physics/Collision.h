#pragma once
// What OnCollisionEnter/Exit receive: the other side of the contact, seen from the receiver.
#include <array>
#include <span>
#include <stdexcept>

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

  // At most four points: the few a contact keeps, held in place so a message costs no allocation.
  static constexpr int kMaxContacts = 4;
  int contactCount() const { return count_; }
  const ContactPoint& GetContact(int index) const {
    if (index < 0 || index >= count_) throw std::out_of_range("Collision::GetContact");
    return contacts_[static_cast<std::size_t>(index)];
  }
  std::span<const ContactPoint> contacts() const { return {contacts_.data(), static_cast<std::size_t>(count_)}; }

 private:
  friend struct physics_detail::WorldImpl;
  Collider* collider_ = nullptr;
  Rigidbody* rigidbody_ = nullptr;
  Vector3 relativeVelocity_;
  Vector3 impulse_;
  std::array<ContactPoint, kMaxContacts> contacts_{};
  int count_ = 0;
};

}  // namespace engine
