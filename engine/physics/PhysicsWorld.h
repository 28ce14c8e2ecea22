#pragma once
// The physics subsystem of a runtime: one Bullet world, created on first use
// (`Runtime::Current().GetSubsystem<PhysicsWorld>()`). Rigid bodies and colliders join it in
// OnEnable and leave it in OnDisable. Each fixed step (frame step 3, after FixedUpdate):
//   1. transforms that game code moved since the last step are written into the bodies
//      (teleports that keep the velocity; kinematic bodies sweep, so they push), forces and
//      velocity edits of the step are applied;
//   2. Bullet steps;
//   3. dynamic bodies write their pose back into their transforms;
//   4. contact messages: OnTriggerEnter/OnCollisionEnter for pairs that began to touch, and
//      OnTriggerExit/OnCollisionExit for pairs that came apart.
// Pairs that end because a collider was disabled, deactivated or destroyed send no exit (as the
// usual engine); when it touches again later, that is a new enter.
//
// Bullet stays behind this header: game code that includes Rigidbody.h or Collider.h never
// sees it.
#include <memory>

#include "engine/core/Runtime.h"

namespace engine {

class Rigidbody;
class Collider;
namespace physics_detail {
struct WorldImpl;
}

class PhysicsWorld : public Subsystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The world of the current runtime, made on first use; null when no runtime runs.
  static PhysicsWorld* Current();

  void FixedStep(float dt) override;
  int Order() const override { return -100; }

  // Step 1 alone, without the step's forces: what queries run first.
  void SyncTransforms();

  // Counts, for tests and diagnostics.
  int bodyCount() const;
  int colliderCount() const;
  int bulletObjectCount() const;   // collision objects in the Bullet world
  int broadphasePairCount() const;
  int touchingPairCount() const;

  physics_detail::WorldImpl& impl() { return *impl_; }

 private:
  friend class Rigidbody;
  friend class Collider;
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void BodyChanged(Rigidbody& rb);  // fields that need the body rebuilt
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void ColliderShapeChanged(Collider& c);

  std::unique_ptr<physics_detail::WorldImpl> impl_;
};

}  // namespace engine
