#include "engine/physics/bullet/WorldImpl.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/Internal.h"

namespace engine::physics_detail {

namespace {

struct ObjectInfo {
  const BodyRec* body = nullptr;
  bool trigger = false;
  bool dynamic = false;
};

ObjectInfo InfoOf(const btCollisionObject* o) {
  switch (static_cast<ObjectKind>(o->getUserIndex())) {
    case ObjectKind::StaticCollider: {
      auto* c = static_cast<const ColliderRec*>(o->getUserPointer());
      return {nullptr, c->trigger, false};
    }
    case ObjectKind::BodyTrigger: {
      auto* c = static_cast<const ColliderRec*>(o->getUserPointer());
      return {c->body, true, false};
    }
    case ObjectKind::Body: {
      auto* b = static_cast<const BodyRec*>(o->getUserPointer());
      return {b, false, !b->kinematic};
    }
  }
  return {};
}

// Which pairs the narrowphase sees at all: the layer matrix (through group and mask), never two
// parts of one body, never two static colliders; a trigger pair needs a body on one side, a
// collision a dynamic body.
class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    ObjectInfo i0 = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    ObjectInfo i1 = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (i0.body && i0.body == i1.body) return false;
    if (!i0.body && !i1.body) return false;
    if (i0.trigger || i1.trigger) return true;
    return i0.dynamic || i1.dynamic;
  }
};

bool IsFixedProxy(const void* client) {
  return static_cast<const btCollisionObject*>(client)->getUserIndex() == static_cast<int>(ObjectKind::StaticCollider);
}

// The children of one compound may sit on different layers; the broadphase only knows the
// union, so the matrix is checked again per child shape.
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
  auto* ca = static_cast<const ColliderRec*>(a->getUserPointer());
  auto* cb = static_cast<const ColliderRec*>(b->getUserPointer());
  if (!ca || !cb) return true;
  return !Settings().Ignored(ca->layer, cb->layer);
}

// A body that does not spin moves in a straight line: those whose constraints freeze their
// rotation, and those nothing has turned yet (a swarm sliding on a slick track). Bullet would
// still build a rotation from the zero spin and normalise it, step after step, for each of them;
// here only the origin moves. Bodies with a swept-sphere test keep Bullet's path, which carries
// that test.
bool Translates(const btRigidBody& body) {
  return body.getAngularVelocity().isZero() && body.getCcdSquareMotionThreshold() == 0;
}

}  // namespace

void WorldImpl::DynamicsWorld::predictUnconstraintMotion(btScalar dt) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject()) continue;
    // Velocities are integrated in the solver, not here. Drag is applied before the step, so
    // Bullet's damping is zero and would only multiply by one.
    if (body->getLinearDamping() != 0 || body->getAngularDamping() != 0) body->applyDamping(dt);
    if (Translates(*body)) {
      btTransform& predicted = body->getInterpolationWorldTransform();
      predicted = body->getWorldTransform();
      predicted.setOrigin(predicted.getOrigin() + body->getLinearVelocity() * dt);
    } else {
      body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
    }
  }
}

void WorldImpl::DynamicsWorld::createPredictiveContacts(btScalar dt) {
  // Only bodies with a swept-sphere test make predictive contacts; Bullet would still predict
  // the pose of every other body only to find it has none.
  releasePredictiveContacts();
  swept_.resize(0);
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->getCcdSquareMotionThreshold() != 0) swept_.push_back(body);
    else body->setHitFraction(1.0f);
  }
  if (swept_.size() > 0) createPredictiveContactsInternal(&swept_[0], swept_.size(), dt);
}

namespace {

// A manifold's place in the step: the proxy ids of its two objects.
std::uint64_t ManifoldKey(const btPersistentManifold* m) {
  const auto id = [](const btCollisionObject* o) {
    return static_cast<std::uint32_t>(o->getBroadphaseHandle() ? o->getBroadphaseHandle()->m_uniqueId : 0);
  };
  return (std::uint64_t{id(m->getBody0())} << 32) | id(m->getBody1());
}

}  // namespace

void WorldImpl::DynamicsWorld::calculateSimulationIslands() {
  // The solver takes the contacts in the dispatcher's order, and the contacts are reported in
  // it. That order is the order the broadphase happened to find the pairs in, which hangs on
  // the history of its trees (and on where their nodes sit in memory). Sorted by the pair's
  // proxy ids, the same bodies in the same places make the same step.
  const int n = m_dispatcher1->getNumManifolds();
  btPersistentManifold** manifolds = m_dispatcher1->getInternalManifoldPointer();
  manifoldOrder_.resize(static_cast<std::size_t>(n));
  bool sorted = true;
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = manifolds[i];
    const std::uint64_t key = ManifoldKey(m);
    manifoldOrder_[static_cast<std::size_t>(i)] = {key, static_cast<std::uint32_t>(i), m};
    sorted = sorted && (i == 0 || manifoldOrder_[static_cast<std::size_t>(i) - 1].key <= key);
  }
  if (!sorted) {
    // A pair's several manifolds (compound shapes) keep the order they were made in: ties go
    // by the old place, which is what a stable sort does, without its buffer.
    std::sort(manifoldOrder_.begin(), manifoldOrder_.end(), [](const ManifoldPlace& a, const ManifoldPlace& b) {
      return a.key != b.key ? a.key < b.key : a.at < b.at;
    });
    for (int i = 0; i < n; ++i) {
      manifolds[i] = manifoldOrder_[static_cast<std::size_t>(i)].manifold;
      manifolds[i]->m_index1a = i;
    }
  }
  // Bullet's own island building, but with the unions of touching bodies made in the order of
  // the pairs' ids too: a union-find's roots hang on the order of its unions, the islands' ids
  // on the roots, and the order of contacts within an island on those ids (Bullet sorts them
  // by island with an unstable sort).
  btSimulationIslandManager& islands = *getSimulationIslandManager();
  int index = 0;
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
    o->setCompanionId(-1);
    o->setHitFraction(1.0f);
  }
  islands.initUnionFind(index);
  unions_.resize(0);
  const btBroadphasePairArray& pairs = getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    const auto* o0 = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
    if (!o0 || !o1 || !o0->mergesSimulationIslands() || !o1->mergesSimulationIslands()) continue;
    const auto lo = static_cast<std::uint32_t>(std::min(pairs[i].m_pProxy0->m_uniqueId, pairs[i].m_pProxy1->m_uniqueId));
    const auto hi = static_cast<std::uint32_t>(std::max(pairs[i].m_pProxy0->m_uniqueId, pairs[i].m_pProxy1->m_uniqueId));
    unions_.push_back({(std::uint64_t{lo} << 32) | hi, o0->getIslandTag(), o1->getIslandTag()});
  }
  std::sort(unions_.begin(), unions_.end(), [](const Union& a, const Union& b) { return a.key < b.key; });
  for (const Union& u : unions_) islands.getUnionFind().unite(u.a, u.b);
  // As Bullet: predictive contacts and joints join islands too.
  for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
    const btCollisionObject* o0 = m_predictiveManifolds[i]->getBody0();
    const btCollisionObject* o1 = m_predictiveManifolds[i]->getBody1();
    if (o0 && o1 && !o0->isStaticOrKinematicObject() && !o1->isStaticOrKinematicObject())
      islands.getUnionFind().unite(o0->getIslandTag(), o1->getIslandTag());
  }
  for (int i = 0; i < m_constraints.size(); ++i) {
    btTypedConstraint* c = m_constraints[i];
    if (!c->isEnabled()) continue;
    const btRigidBody& a = c->getRigidBodyA();
    const btRigidBody& b = c->getRigidBodyB();
    if (!a.isStaticOrKinematicObject() && !b.isStaticOrKinematicObject())
      islands.getUnionFind().unite(a.getIslandTag(), b.getIslandTag());
  }
  islands.storeIslandActivationState(this);
}

void WorldImpl::DynamicsWorld::integrateTransforms(btScalar dt) {
  if (m_applySpeculativeContactRestitution) {
    btDiscreteDynamicsWorld::integrateTransforms(dt);
    return;
  }
  turning_.resize(0);
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (!Translates(*body)) {
      turning_.push_back(body);
      continue;
    }
    body->setHitFraction(1.0f);
    if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
    // What proceedToTransform does, without recomputing the world inertia of a rotation that
    // did not change.
    btTransform next = body->getWorldTransform();
    next.setOrigin(next.getOrigin() + body->getLinearVelocity() * dt);
    body->setInterpolationWorldTransform(next);
    body->setInterpolationLinearVelocity(body->getLinearVelocity());
    body->setInterpolationAngularVelocity(body->getAngularVelocity());
    body->setWorldTransform(next);
  }
  if (turning_.size() > 0) integrateTransformsInternal(&turning_[0], turning_.size(), dt);
}

namespace {

// Whether the solver would change anything of a body that no contact touches: the forces of
// the step (gravity among them) and the spin's gyroscopic term are applied there.
bool SolverMovesAlone(const btCollisionObject* o) {
  const btRigidBody* body = btRigidBody::upcast(o);
  if (!body || body->isStaticOrKinematicObject()) return false;
  if (!body->getTotalForce().isZero() || !body->getTotalTorque().isZero()) return true;
  return !body->getAngularVelocity().isZero() && (body->getFlags() & (BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT |
                                                                     BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                                                                     BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY));
}

// Gathers the islands into one group for the solver, leaving out bodies that no contact touches
// and that the solver would leave as they are. Bullet hands the solver every awake body,
// which for a swarm of 500 free bodies and a handful of contacts is 500 bodies set up and
// written back for nothing. Islands do not share bodies, so solving them together or in
// Bullet's batches gives the same result.
struct GatherIslands : btSimulationIslandManager::IslandCallback {
  btAlignedObjectArray<btCollisionObject*>& bodies;
  btAlignedObjectArray<btPersistentManifold*>& manifolds;
  GatherIslands(btAlignedObjectArray<btCollisionObject*>& b, btAlignedObjectArray<btPersistentManifold*>& m)
      : bodies(b), manifolds(m) {}
  void processIsland(btCollisionObject** islandBodies, int numBodies, btPersistentManifold** islandManifolds,
                     int numManifolds, int /*islandId*/) override {
    for (int i = 0; i < numBodies; ++i)
      if (numManifolds > 0 || SolverMovesAlone(islandBodies[i])) bodies.push_back(islandBodies[i]);
    for (int i = 0; i < numManifolds; ++i) manifolds.push_back(islandManifolds[i]);
  }
};

}  // namespace

void WorldImpl::DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
  // Joints keep Bullet's own path (the game has none).
  if (getNumConstraints() > 0 || !getSimulationIslandManager()->getSplitIslands()) {
    btDiscreteDynamicsWorld::solveConstraints(info);
    return;
  }
  solving_.resize(0);
  solvingManifolds_.resize(0);
  GatherIslands gather(solving_, solvingManifolds_);
  m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
  m_islandManager->buildAndProcessIslands(getDispatcher(), this, &gather);
  // Bullet hands the islands over in the order of their ids, and an island's contacts in the
  // order an unstable sort by island left them: both hang on which pairs the broadphase keeps,
  // not only on the bodies. Islands share no body, so one order for all of them changes no
  // result but that one: the dispatcher's, which is by the pairs' proxy ids since
  // calculateSimulationIslands (a manifold's index there is m_index1a).
  if (solvingManifolds_.size() > 1)
    solvingManifolds_.quickSort(
        [](const btPersistentManifold* a, const btPersistentManifold* b) { return a->m_index1a < b->m_index1a; });
  if (solving_.size() > 0)
    m_constraintSolver->solveGroup(&solving_[0], solving_.size(),
                                   solvingManifolds_.size() > 0 ? &solvingManifolds_[0] : nullptr,
                                   solvingManifolds_.size(), nullptr, 0, info, m_debugDrawer, getDispatcher());
  m_constraintSolver->allSolved(info, m_debugDrawer);
}

// --- construction -------------------------------------------------------------------------

WorldImpl::Solver::Solver() {
  m_tmpSolverBodyPool.reserve(kReservedBodies);
  m_tmpSolverContactConstraintPool.reserve(kReservedContacts);
  m_tmpSolverContactFrictionConstraintPool.reserve(2 * kReservedContacts);
  m_tmpConstraintSizesPool.reserve(64);
  m_orderTmpConstraintPool.reserve(kReservedContacts);
  m_orderFrictionConstraintPool.reserve(2 * kReservedContacts);
}

WorldImpl::DynamicsWorld::DynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                                        btCollisionConfiguration* c)
    : btDiscreteDynamicsWorld(d, b, s, c) {
  turning_.reserve(kReservedBodies);
  swept_.reserve(kReservedBodies);
  solving_.reserve(kReservedBodies);
  solvingManifolds_.reserve(kReservedContacts);
  unions_.reserve(kReservedContacts);
  manifoldOrder_.reserve(kReservedContacts);
  m_collisionObjects.reserve(kReservedBodies);
  m_nonStaticRigidBodies.reserve(kReservedBodies);
  // The islands' union-find keeps its size once grown.
  getSimulationIslandManager()->getUnionFind().reset(kReservedBodies);
}

WorldImpl::WorldImpl() {
  boxSphere.m_swapped = true;
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
  dispatcher.registerClosestPointsCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
  dispatcher.registerClosestPointsCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
  dispatcher.setNearCallback(&WorldImpl::NearCallback);
  filter = std::make_unique<PairFilter>();
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
  broadphase.SetIsFixed(&IsFixedProxy);
  // Static colliders only move when game code moves them, and then we update them ourselves.
  world.setForceUpdateAllAabbs(false);
  gCompoundChildShapePairCallback = &ChildPairAllowed;
  gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
  appliedGravity = Settings().gravity;
  appliedSettings = Settings().version;
  world.setGravity(ToBt(appliedGravity));
  // The lists a stage's play fills, made at its size with the world (a scene load), so that
  // play does not grow them.
  bodies.reserve(kReservedBodies);
  colliders.reserve(kReservedBodies);
  bodyByObject.reserve(kReservedBodies);
  colliderById.reserve(kReservedBodies);
  dirtyBodies.reserve(kReservedBodies);
  dirtyColliders.reserve(kReservedBodies);
  writeOrder.reserve(kReservedBodies);
  pairs.reserve(kReservedContacts);
  freePairs.reserve(kReservedContacts);
  touchingOrder.reserve(kReservedContacts);
  buildingOrder.reserve(kReservedContacts);
  spareColliders.reserve(kReservedBodies);
  spareBodies.reserve(kReservedBodies);
  spareColliderNodes.reserve(kReservedBodies);
  spareBodyNodes.reserve(kReservedBodies);
  eventBuffer.reserve(kReservedContacts);
  solidsScratch.reserve(64);
  // Receivers called, a list for each level a message can nest to before one more is made.
  for (int depth = 0; depth < 4; ++depth) calling.emplace_back().reserve(32);
}

WorldImpl::~WorldImpl() {
  for (auto& c : colliders) {
    if (c->object) world.removeCollisionObject(c->object.get());
    c->object.reset();
    if (c->collider) {
      c->collider->rec_ = nullptr;
      c->collider->world_ = nullptr;
    }
  }
  for (auto& b : bodies) {
    if (b->inWorld) world.removeRigidBody(b->body.get());
    b->inWorld = false;
    b->rb->rec_ = nullptr;
    b->rb->world_ = nullptr;
  }
  bodies.clear();
  colliders.clear();
}

// --- lookups ------------------------------------------------------------------------------

ColliderRec* WorldImpl::ColliderAt(const btCollisionObject* obj, int childIndex) const {
  const btCollisionShape* s = obj->getCollisionShape();
  if (!s) return nullptr;
  if (s->isCompound()) {
    auto* cs = static_cast<const btCompoundShape*>(s);
    int n = cs->getNumChildShapes();
    if (n == 0) return nullptr;
    if (childIndex < 0 || childIndex >= n) childIndex = 0;
    return static_cast<ColliderRec*>(cs->getChildShape(childIndex)->getUserPointer());
  }
  return static_cast<ColliderRec*>(s->getUserPointer());
}

ColliderRec* WorldImpl::FindCollider(std::uint32_t id) const {
  auto it = colliderById.find(id);
  return it == colliderById.end() ? nullptr : it->second;
}

BodyRec* WorldImpl::FindBodyFor(const GameObject& go) const {
  if (bodyByObject.empty()) return nullptr;
  for (const GameObject* g = &go; g; g = g->parentObject()) {
    auto it = bodyByObject.find(g);
    if (it != bodyByObject.end()) return it->second;
  }
  return nullptr;
}

btTransform WorldImpl::BodyPoseFromTransform(const BodyRec& b) const {
  const Transform& t = *b.transform;
  Quaternion q = t.rotation();
  return ToTransform(t.position() + q * b.com, q);
}

btTransform WorldImpl::ColliderWorldPose(const ColliderRec& c) const {
  const Transform& t = *c.transform;
  Collider::Shape s = c.collider->shape();
  return ToTransform(t.TransformPoint(s.center), t.rotation());
}


void WorldImpl::ApplySettingsChange() {
  appliedSettings = Settings().version;
  if (!(Settings().gravity == appliedGravity)) {
    appliedGravity = Settings().gravity;
    world.setGravity(ToBt(appliedGravity));
  }
  for (auto& b : bodies) {
    if (!b->inWorld) continue;
    ApplyBodySettings(*b);
    b->body->getBroadphaseHandle()->m_collisionFilterMask = b->collides ? Settings().MaskFor(b->group) : 0;
  }
  for (auto& c : colliders)
    if (c->object) c->object->getBroadphaseHandle()->m_collisionFilterMask = Settings().RowMask(c->layer);
  broadphase.MarkAllMoved();
}


void WorldImpl::Step(float dt) {
  if (!(dt > 0)) return;
  Sync(true, dt);
  stepping = true;
  world.stepSimulation(dt, 0);
  stepping = false;
  WriteBack();
  CollectContacts();
  DispatchContacts();
}


}  // namespace engine::physics_detail
