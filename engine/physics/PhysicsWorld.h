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
// sees it. The Bullet side lives in bullet/, one file per concept: building bodies and their
// shapes (BodyBuilding), syncing transforms both ways (TransformSync), contacts and their
// messages (Contacts), queries (Queries).
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Rigidbody;
class Collider;
struct RaycastHit;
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
  void SceneActivated() override;
  int Order() const override { return -100; }

  // Step 1 alone, without the step's forces: what queries run first.
  void SyncTransforms();

  // Counts, for tests and diagnostics.
  int bodyCount() const;
  int colliderCount() const;
  int bulletObjectCount() const;   // collision objects in the Bullet world
  int broadphasePairCount() const;
  int touchingPairCount() const;

  // The queries behind the Physics statics.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, bool hitTriggers,
               RaycastHit* hit);
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                     int layerMask, bool hitTriggers);
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance, int layerMask,
                  bool hitTriggers, RaycastHit* hit);
  std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask, bool hitTriggers);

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

  // Everything a body in this world reads and writes of its simulated state goes through here.
  void ApplyBodySettings(Rigidbody& rb);  // mass, gravity, constraints and the like: no rebuild
  void WakeBody(Rigidbody& rb);
  void SleepBody(Rigidbody& rb);
  bool BodySleeping(const Rigidbody& rb) const;
  Vector3 BodyVelocity(const Rigidbody& rb) const;
  void SetBodyVelocity(Rigidbody& rb, const Vector3& v);  // ignored by kinematic bodies
  Vector3 BodyAngularVelocity(const Rigidbody& rb) const;
  void SetBodyAngularVelocity(Rigidbody& rb, const Vector3& w);
  Vector3 BodyCenterOfMass(const Rigidbody& rb) const;  // world space
  Vector3 BodyInertia(const Rigidbody& rb) const;
  Vector3 BodyPosition(const Rigidbody& rb) const;
  Quaternion BodyRotation(const Rigidbody& rb) const;
  void TeleportBody(Rigidbody& rb);  // to its transform's pose, keeping the velocity
  void MoveBody(Rigidbody& rb, const Vector3* position, const Quaternion* rotation);  // at the next step
  // And of a collider.
  Rigidbody* ColliderBody(const Collider& c) const;
  bool ColliderJoinedAsTrigger(const Collider& c) const;
  Bounds ColliderBounds(const Collider& c) const;

  std::unique_ptr<physics_detail::WorldImpl> impl_;
};

}  // namespace engine
