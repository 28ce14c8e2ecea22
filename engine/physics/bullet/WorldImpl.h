#pragma once
// The Bullet side of the physics world. Only the physics sources include this.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/bullet/LayeredBroadphase.h"

namespace engine {
class Collider;
class Rigidbody;
class GameObject;
class MonoBehaviour;
class Transform;
}  // namespace engine

namespace engine::physics_detail {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }


// What the user pointer and user index of each Bullet collision object stand for.
enum class ObjectKind : int { StaticCollider = 1, Body = 2, BodyTrigger = 3 };

struct BodyRec;

constexpr std::uint32_t kNoPair = 0xFFFFFFFFu;

struct ColliderRec {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;            // the collider's, cached: read every step
  Transform* transform = nullptr;
  std::uint32_t id = 0;
  std::size_t index = 0;                       // in WorldImpl::colliders
  BodyRec* body = nullptr;                     // the body it moves with, or null (static)
  std::unique_ptr<btCollisionShape> shape;     // the leaf shape, at the transform's scale
  std::unique_ptr<btCollisionObject> object;   // static collider, or a body's trigger
  int layer = 0;
  bool trigger = false;
  bool shapeDirty = true;
  bool queuedDirty = false;
  std::uint64_t version = 0;                   // transform version last seen
  Vector3 scale{1, 1, 1};                      // lossy scale the shape was built at
  btTransform local = btTransform::getIdentity();  // attached: pose in the body's frame
  // The touching pairs it is part of: a list threaded through the pairs' slots, so a collider
  // switched on in play has no list of its own to grow.
  std::uint32_t firstPair = kNoPair;
  std::uint32_t pairCount = 0;
  // The behaviours that hear its contacts (on its object, then on its body's object), found
  // again only when either object's components or the body change.
  std::vector<Ref<MonoBehaviour>> receivers;
  std::uint64_t receiversVersion = 0;
  const GameObject* receiversBody = nullptr;
  std::uint64_t receiversBodyVersion = 0;
  bool receiversValid = false;
};

struct BodyRec {
  Rigidbody* rb = nullptr;
  Transform* transform = nullptr;              // the body's, cached: read every step
  std::size_t index = 0;                       // in WorldImpl::bodies
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<std::unique_ptr<btCollisionShape>> retired;  // kept alive until the next rebuild
  std::vector<ColliderRec*> colliders;         // attached, solids and triggers
  Vector3 com;                                 // centre of mass used at the last build
  bool dirty = true;                           // shape, mass or filters need a rebuild
  bool queuedDirty = false;
  bool inWorld = false;
  bool kinematic = false;
  bool hasTriggers = false;
  bool hasChildColliders = false;              // colliders on other transforms than the body's
  int group = 0;
  // GameObject::LayersVersion when the colliders' layers were last read; 0 after the colliders
  // changed, which reads them again.
  std::uint64_t layersSeen = 0;
  std::uint64_t hierarchySeen = 0;  // GameObject::HierarchyVersion when `depth` was found
  bool collides = false;                       // has solid colliders and detects collisions
  int depth = 0;
  std::uint64_t version = 0;
  // The pose last taken from the transform, and what its rotation came from: the parent's world
  // rotation and basis, the body's local rotation and scale. While those stay as they were (a
  // follower whose container only moved), the world rotation and scale are as they were, and
  // only the origin is taken again.
  bool poseKnown = false;
  const Transform* poseParent = nullptr;
  std::array<float, 13> poseParentBasis{};  // parent's rotation, then its world 3x3
  std::array<float, 7> poseLocal{};         // local rotation and scale
  Vector3 poseRotatedCom;
  btMatrix3x3 poseBasis = btMatrix3x3::getIdentity();
  // Step state.
  btVector3 preStepOrigin{0, 0, 0};
  btMatrix3x3 preStepBasis = btMatrix3x3::getIdentity();
  btVector3 preStepVelocity{0, 0, 0};
  bool moveTarget = false;
  btVector3 movePosition{0, 0, 0};
  bool moveTargetRotation = false;
  bool moveTargetApplied = false;
  btQuaternion moveRotation = btQuaternion::getIdentity();
};

// A pair of colliders touching after a step, with the first few contact points as seen from
// collider `a` (normals point from b towards a). Pairs live in slots of WorldImpl::pairs that
// are reused; each collider's pairs are linked through the slots (one link for either side),
// so a collider that leaves drops its pairs without a search.
struct TouchingPair {
  std::uint32_t a = 0, b = 0;  // collider ids; both 0 while the slot is free
  ColliderRec* ca = nullptr;
  ColliderRec* cb = nullptr;
  std::uint32_t prevInA = kNoPair, nextInA = kNoPair;  // ca's list
  std::uint32_t prevInB = kNoPair, nextInB = kNoPair;  // cb's list
  std::uint32_t seen = 0;                    // the last step that found it touching
  bool fresh = false;                        // began to touch in that step
  std::uint64_t order = 0;                   // the objects' proxy ids: messages go out in this order
  bool trigger = false;
  int count = 0;
  std::array<ContactPoint, 4> points{};
  btVector3 impulse{0, 0, 0};
};

// A slot as listed in a step's order, with the ids it held then: a slot freed and taken by
// another pair since no longer matches.
struct PairSighting {
  std::uint32_t slot = 0;
  std::uint32_t a = 0, b = 0;
};

struct ContactEvent {
  TouchingPair pair;
  bool enter = true;
  std::uint32_t sequence = 0;  // place in the step's list, before sorting
};

struct WorldImpl {
  WorldImpl();
  ~WorldImpl();

  // Registration.
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void MarkBodyDirty(BodyRec& b);
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void MarkColliderDirty(ColliderRec& c);

  // The step.
  void Sync(bool forStep, float dt);
  void Step(float dt);

  // A query sees what code moved since the last step where it is now, and changes nothing the
  // step will do: the moved objects are shown at their new poses for the query only (the
  // broadphase finds them there without its trees taking them in) and put back after it. A
  // query that committed the moves would refresh the broadphase once more than the step, which
  // changes the pairs the step finds and the order it solves them in.
  void BeginQuery(int layerMask);
  void EndQuery();

  // Queries.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, bool hitTriggers,
               RaycastHit* hit);
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                     int layerMask, bool hitTriggers);
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance, int layerMask,
                  bool hitTriggers, RaycastHit* hit);
  std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask, bool hitTriggers);

  // Body state helpers (also used by Rigidbody).
  btTransform BodyPoseFromTransform(const BodyRec& b) const;
  void Teleport(BodyRec& b, const btTransform& pose);
  void RefreshAabb(btCollisionObject& o);
  void UpdateTriggerPoses(BodyRec& b);
  void ApplyBodySettings(BodyRec& b);  // settings that need no rebuild
  btTransform ColliderWorldPose(const ColliderRec& c) const;

  // The behaviours that hear a collider's contacts, found once and kept until its object's
  // components or its body change.
  const std::vector<Ref<MonoBehaviour>>& ReceiversOf(Collider& col);

  ColliderRec* ColliderAt(const btCollisionObject* obj, int childIndex) const;

  // Pairs of a trigger with a sphere or a box, where either side is one sphere or one box:
  // whether they touch is a closed-form test on the poses after the step, so Bullet makes no
  // contact manifold for them (the near callback passes them over) and the step's contacts
  // test them directly. A swarm crossing trigger gates is hundreds of such pairs a step.
  static bool OverlapOnly(const btCollisionObject* o0, const btCollisionObject* o1);
  static bool Overlapping(const btCollisionObject* o0, const btCollisionObject* o1);
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  ColliderRec* FindCollider(std::uint32_t id) const;
  // Makes what a scene's play takes when things join the world: spare records, map entries,
  // Bullet's blocks.
  void ReserveForPlay();
  BodyRec* FindBodyFor(const GameObject& go) const;

  // Bullet's world, with straight-line integration for bodies whose rotation is frozen.
  class DynamicsWorld : public btDiscreteDynamicsWorld {
   public:
    DynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c);

   protected:
    void predictUnconstraintMotion(btScalar dt) override;
    void integrateTransforms(btScalar dt) override;
    void createPredictiveContacts(btScalar dt) override;
    void calculateSimulationIslands() override;

   public:
    void solveConstraints(btContactSolverInfo& info) override;

   private:
    btAlignedObjectArray<btRigidBody*> turning_, swept_;
    btAlignedObjectArray<btCollisionObject*> solving_;
    btAlignedObjectArray<btPersistentManifold*> solvingManifolds_;
    struct ManifoldPlace {
      std::uint64_t key;  // the pair's proxy ids
      std::uint32_t at;   // place in the dispatcher's list before sorting
      btPersistentManifold* manifold;
    };
    std::vector<ManifoldPlace> manifoldOrder_;
    struct Union {
      std::uint64_t key;  // the pair's proxy ids
      int a, b;           // island tags
    };
    std::vector<Union> unions_;
  };

  // Bullet. Sphere against box uses Bullet's analytic test, which its default configuration
  // leaves behind a build flag in favour of GJK and EPA, several times slower for the swarm's
  // spheres inside trigger boxes.
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  LayeredBroadphase broadphase;
  // Bullet's solver with its working arrays made at the size a full swarm among a stage's
  // items needs, so that the first step with more contacts than any before does not allocate
  // in the middle of play.
  struct Solver : btSequentialImpulseConstraintSolver {
    Solver();
  };
  Solver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btEmptyShape emptyShape;
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::vector<std::unique_ptr<BodyRec>> bodies;
  std::vector<std::unique_ptr<ColliderRec>> colliders;
  std::unordered_map<const GameObject*, BodyRec*> bodyByObject;
  std::unordered_map<std::uint32_t, ColliderRec*> colliderById;
  std::vector<BodyRec*> dirtyBodies;
  std::vector<ColliderRec*> dirtyColliders;
  std::vector<BodyRec*> writeOrder;  // bodies, parents before children
  std::vector<ColliderRec*> solidsScratch;  // RebuildBody's list of a body's solid colliders
  bool writeOrderDirty = true;
  std::uint32_t nextColliderId = 1;
  unsigned appliedSettings = 0;
  Vector3 appliedGravity;
  bool stepping = false;

  // Touching pairs, and the pairs the last step and the one being collected found, in the order
  // found. All of it is reused from step to step.
  std::vector<TouchingPair> pairs;
  std::vector<std::uint32_t> freePairs;
  std::vector<PairSighting> touchingOrder, buildingOrder;
  std::uint32_t contactStep = 0;
  int touchingCount = 0;
  std::vector<ContactEvent> eventBuffer;
  // Receivers being called, one list per nesting level (a message may step the world again).
  std::deque<std::vector<Ref<MonoBehaviour>>> calling;
  std::vector<Ref<MonoBehaviour>> uncachedReceivers;
  int callingDepth = 0;
  // Scratch of the step, kept for its capacity.
  std::vector<ColliderRec*> scratchColliders;
  // Records of colliders and bodies that left, and the map entries they had, kept with their
  // lists' capacity, and topped up when a scene has been built (ReserveForPlay): a pickup
  // switched on, a minion joining the swarm, joins the world from these without allocating.
  std::vector<std::unique_ptr<ColliderRec>> spareColliders;
  std::vector<std::unique_ptr<BodyRec>> spareBodies;
  std::vector<decltype(colliderById)::node_type> spareColliderNodes;
  std::vector<decltype(bodyByObject)::node_type> spareBodyNodes;
  std::vector<Collider*> childColliders;      // AddBody's scratch
  std::vector<ColliderRec*> leavingColliders;  // RemoveBody's scratch
  // While the step's sync runs, bounding boxes of awake objects are left to Bullet's own pass
  // at the start of the step rather than refreshed twice.
  bool deferAabbs = false;
  // The poses the running query replaced, to put back after it.
  struct ShownPose {
    btCollisionObject* object;
    btTransform saved;
  };
  std::vector<ShownPose> shownPoses;

 private:
  void FlushStructure();
  void RebuildBody(BodyRec& b);
  void BuildShape(ColliderRec& c);
  void AddColliderObject(ColliderRec& c);
  void RemoveColliderObject(ColliderRec& c);
  void Attach(ColliderRec& c, BodyRec* body);
  void Detach(ColliderRec& c);
  void ReResolve(ColliderRec& c);
  void ApplySettingsChange();
  void SyncStatic(ColliderRec& c);
  void SyncBody(BodyRec& b, bool forStep, float dt);
  btTransform PoseForSync(BodyRec& b, bool& rotationKept);
  void WriteBack();
  void CollectContacts();
  void NoteTouching(ColliderRec& c0, ColliderRec& c1, bool trigger, std::uint64_t order, TouchingPair*& out);
  void DispatchContacts();
  void ForgetPairsOf(ColliderRec& c);
  TouchingPair& FindOrAddPair(ColliderRec& c0, ColliderRec& c1, bool& added);
  void RemovePair(std::uint32_t slot);
  void LinkPair(std::uint32_t slot, ColliderRec& c);
  void UnlinkPair(std::uint32_t slot, ColliderRec& c);
  std::unique_ptr<ColliderRec> TakeColliderRec();
  std::unique_ptr<BodyRec> TakeBodyRec();
  void Recycle(std::unique_ptr<ColliderRec> rec);
  void Recycle(std::unique_ptr<BodyRec> rec);
  void MapCollider(std::uint32_t id, ColliderRec* c);
  void UnmapCollider(std::uint32_t id);
  void MapBody(const GameObject* go, BodyRec* b);
  int GroupOf(const ColliderRec& c) const { return static_cast<int>(1u << (c.layer & 31)); }
};

}  // namespace engine::physics_detail
