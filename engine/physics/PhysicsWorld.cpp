/*
 * Runs the simulation on Bullet: colliders and rigid bodies become Bullet objects, and a step
 * copies poses in, simulates, writes poses back and reports contacts. Shape and body changes are
 * queued; Sync flushes them and picks up transforms whose version moved. Solid colliders of one
 * body are merged into that body's shape, while static colliders and triggers get Bullet objects
 * of their own. Step must keep its order, since each stage reads what the one before it left.
 * PhysicsWorld is the outer layer that sets the components' world_ pointers and forwards to
 * WorldImpl.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/WorldImpl.h"

namespace engine {

namespace physics_detail {

namespace {

// Colliders closer than this count as touching, as the usual engine's default contact offset.
constexpr float kContactOffset = 0.01f;
// Smallest half extent or radius given to Bullet, so a zero size or scale still makes a shape with
// volume: a box with size.y of 0 becomes 0.0002 thick.
constexpr float kMinExtent = 1e-4f;
// Used for bodies and their triggers; a static collider brings its own friction.
constexpr float kDefaultFriction = 0.6f;

// The smaller id goes into the high 32 bits, so (7, 3) and (3, 7) give the same key and a pair is
// found again whichever way round Bullet lists it.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(a) << 32) | b;
}

// Reads the world pose so the transform is clean again: from then on any move of it or of an
// ancestor bumps its version, which is how game-code moves are told from our own writes.
std::uint64_t Clean(const Transform& t) {
  (void)t.position();
  return t.worldVersion();
}

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Counts the ancestors, 0 for a root. WriteBack sorts by this so that parents are written before
// their children.
int DepthOf(const GameObject& go) {
  int d = 0;
  for (const GameObject* p = go.parentObject(); p; p = p->parentObject()) ++d;
  return d;
}

// What the pair filter needs to know of one Bullet object. body stays null for a static collider.
struct ObjectInfo {
  const BodyRec* body = nullptr;
  bool trigger = false;
  bool dynamic = false;
};

// The user index tells which record type the user pointer holds, so the two must be set as a pair;
// a mismatch would cast to the wrong type.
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
    // Both directions must agree, so a mask of 0 on one side, as a body with b.collides false
    // gets, blocks the pair.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    ObjectInfo i0 = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    ObjectInfo i1 = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (i0.body && i0.body == i1.body) return false;
    if (!i0.body && !i1.body) return false;
    // At least one side has a body by now, which is enough for a trigger. A kinematic body
    // therefore meets a static trigger, but fails the next test against a static floor.
    if (i0.trigger || i1.trigger) return true;
    return i0.dynamic || i1.dynamic;
  }
};

// Bodies and their triggers do not count as fixed, not even kinematic ones.
bool IsFixedProxy(const void* client) {
  return static_cast<const btCollisionObject*>(client)->getUserIndex() == static_cast<int>(ObjectKind::StaticCollider);
}

// The children of one compound may sit on different layers; the broadphase only knows the
// union, so the matrix is checked again per child shape.
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
  auto* ca = static_cast<const ColliderRec*>(a->getUserPointer());
  auto* cb = static_cast<const ColliderRec*>(b->getUserPointer());
  // A shape without a record, such as a compound or a retired shape, has no layer to test, so the
  // pair passes.
  if (!ca || !cb) return true;
  return !Settings().Ignored(ca->layer, cb->layer);
}

btTransform ToTransform(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// The origin limit is on the squared length, so it means 1e-5 units. The absolute value of w is
// used because q and -q are the same rotation.
bool NearIdentity(const btTransform& t) {
  return t.getOrigin().length2() < 1e-10f && std::fabs(std::fabs(t.getRotation().w()) - 1.0f) < 1e-6f;
}

}  // namespace

PhysicsSettings& Settings() {
  static PhysicsSettings settings;
  return settings;
}

// --- construction -------------------------------------------------------------------------

WorldImpl::WorldImpl() {
  // Bullet looks algorithms up by the ordered pair of shape types, so sphere against box is
  // registered both ways round; m_swapped marks the one that gets the box first.
  boxSphere.m_swapped = true;
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
  dispatcher.registerClosestPointsCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
  dispatcher.registerClosestPointsCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
  // Bullet's pair cache keeps a plain pointer to the filter, so the world has to own it for as
  // long as the broadphase is in use.
  filter = std::make_unique<PairFilter>();
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
  broadphase.SetIsFixed(&IsFixedProxy);
  // Static colliders only move when game code moves them, and then we update them ourselves.
  world.setForceUpdateAllAabbs(false);
  // Bullet keeps these callbacks in globals that all worlds in the process share. ChildPairAllowed
  // can serve any of them, since it reads just the two shapes and the process-wide settings.
  gCompoundChildShapePairCallback = &ChildPairAllowed;
  gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
  appliedGravity = Settings().gravity;
  appliedSettings = Settings().version;
  world.setGravity(ToBt(appliedGravity));
}

WorldImpl::~WorldImpl() {
  // Bullet objects leave the world before their records and shapes are freed. Components may
  // outlive the world, so their pointers are cleared and their own later removal calls find
  // nothing to do.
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
    // An index outside the compound falls back to the first child: with 3 children, both -1 and 3
    // become 0.
    if (childIndex < 0 || childIndex >= n) childIndex = 0;
    return static_cast<ColliderRec*>(cs->getChildShape(childIndex)->getUserPointer());
  }
  return static_cast<ColliderRec*>(s->getUserPointer());
}

// Stored contacts name colliders by id instead of by pointer, so one that was removed in the
// meantime gives null here and not a dangling record.
ColliderRec* WorldImpl::FindCollider(std::uint32_t id) const {
  auto it = colliderById.find(id);
  return it == colliderById.end() ? nullptr : it->second;
}

// Climbs from the object itself towards the root, so the nearest body wins. Without any body
// registered the climb is skipped.
BodyRec* WorldImpl::FindBodyFor(const GameObject& go) const {
  if (bodyByObject.empty()) return nullptr;
  for (const GameObject* g = &go; g; g = g->parentObject()) {
    auto it = bodyByObject.find(g);
    if (it != bodyByObject.end()) return it->second;
  }
  return nullptr;
}

// Bullet puts a body's origin at its centre of mass, so com is rotated and added to the object's
// position. An unrotated object at (0, 2, 0) with com (0, -0.5, 0) gives a body at (0, 1.5, 0).
// WriteBack does the reverse, and the two must stay in step.
btTransform WorldImpl::BodyPoseFromTransform(const BodyRec& b) const {
  const Transform& t = b.rb->transform();
  Quaternion q = t.rotation();
  return ToTransform(t.position() + q * b.com, q);
}

// TransformPoint applies the scale to the centre, while the shape's own size is scaled in
// BuildShape; the pose itself carries no scale.
btTransform WorldImpl::ColliderWorldPose(const ColliderRec& c) const {
  const Transform& t = c.collider->transform();
  Collider::Shape s = c.collider->shape();
  return ToTransform(t.TransformPoint(s.center), t.rotation());
}

// --- shapes and objects -------------------------------------------------------------------

void WorldImpl::BuildShape(ColliderRec& c) {
  // The shape is built at world size, with the scale baked in. c.scale remembers that scale so
  // that the sync can tell when a rebuild is due. The centre is left out here because
  // ColliderWorldPose puts it into the pose.
  Collider::Shape s = c.collider->shape();
  const Transform& t = c.collider->transform();
  Vector3 scale = Abs(t.lossyScale());
  c.scale = scale;
  std::unique_ptr<btCollisionShape> shape;
  switch (s.kind) {
    case Collider::Shape::Kind::Box: {
      // Bullet takes half extents: a size of 2 at scale 3 gives 3.
      btVector3 half(std::max(std::fabs(s.size.x * scale.x) * 0.5f, kMinExtent),
                     std::max(std::fabs(s.size.y * scale.y) * 0.5f, kMinExtent),
                     std::max(std::fabs(s.size.z * scale.z) * 0.5f, kMinExtent));
      auto box = std::make_unique<btBoxShape>(half);
      // The margin lies inside a box; keep it small against thin boxes.
      box->setMargin(std::min(btScalar(0.04), half.minAxis() == 0 ? half.x() * 0.2f : half[half.minAxis()] * 0.2f));
      shape = std::move(box);
      break;
    }
    case Collider::Shape::Kind::Sphere: {
      // A sphere cannot be stretched, so the largest scale counts: radius 0.5 at scale (1, 2, 3)
      // gives 1.5.
      float r = std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z});
      shape = std::make_unique<btSphereShape>(std::max(r, kMinExtent));
      break;
    }
    case Collider::Shape::Kind::Capsule: {
      int axis = std::clamp(s.direction, 0, 2);
      float other = 0;
      for (int i = 0; i < 3; ++i)
        if (i != axis) other = std::max(other, scale[i]);
      // The radius follows the larger scale of the two axes across the capsule, the height follows
      // the scale along it.
      float r = std::max(std::fabs(s.radius) * other, kMinExtent);
      float h = std::fabs(s.height) * scale[axis];
      // Bullet's capsule height leaves out the caps: radius 0.5 and height 2 give a cylinder of 1.
      // A height below two radii gives 0, which is a sphere.
      float cylinder = std::max(0.0f, h - 2 * r);
      if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 1) shape = std::make_unique<btCapsuleShape>(r, cylinder);
      else shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      break;
    }
    case Collider::Shape::Kind::ConvexHull: {
      // Declared out here because points may refer to it until the hull has been filled.
      std::vector<Vector3> fetched;
      const std::vector<Vector3>* points = s.points;
      if (!points || points->empty()) {
        Collider::MeshPointsOf(c.collider->gameObject(), fetched);
        points = &fetched;
      }
      // Fewer than four points cannot enclose a volume, so a box 0.1 across stands in for the
      // hull.
      if (points->size() < 4) {
        shape = std::make_unique<btBoxShape>(btVector3(0.05f, 0.05f, 0.05f));
        break;
      }
      auto hull = std::make_unique<btConvexHullShape>();
      // Passing false puts off the bounds update, which recalcLocalAabb then does once for all
      // points.
      for (const Vector3& p : *points) hull->addPoint(btVector3(p.x * scale.x, p.y * scale.y, p.z * scale.z), false);
      hull->recalcLocalAabb();
      hull->optimizeConvexHull();
      hull->setMargin(0.005f);
      shape = std::move(hull);
      break;
    }
  }
  // The user pointer leads from a contact back to this record. It is cleared on the old shape so
  // that lookups through that shape find no collider.
  shape->setUserPointer(&c);
  if (c.shape) {
    c.shape->setUserPointer(nullptr);
    // The old shape may still be a child of the body's compound until it is rebuilt.
    if (c.body && !c.trigger) c.body->retired.push_back(std::move(c.shape));
  }
  // For a static collider or a trigger this frees the old shape, so its Bullet object must have
  // been removed before the build.
  c.shape = std::move(shape);
  c.shapeDirty = false;
}

// Makes the separate Bullet object of a static collider or of a body's trigger. Callers remove the
// old object first; solid colliders of a body do not come here, as RebuildBody puts them into the
// body's shape.
void WorldImpl::AddColliderObject(ColliderRec& c) {
  if (c.shapeDirty || !c.shape) BuildShape(c);
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(c.shape.get());
  obj->setUserPointer(&c);
  obj->setFriction(c.body ? kDefaultFriction : c.collider->friction());
  if (!c.body) {
    obj->setUserIndex(static_cast<int>(ObjectKind::StaticCollider));
    obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    obj->setWorldTransform(ColliderWorldPose(c));
    // A static collider counts as inactive, so Bullet skips its pairs with sleeping bodies as well
    // as its bounds update.
    obj->setActivationState(ISLAND_SLEEPING);
  } else {
    obj->setUserIndex(static_cast<int>(ObjectKind::BodyTrigger));
    obj->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    const btTransform& bodyPose = c.body->body->getWorldTransform();
    // The offset from the body is kept, since UpdateTriggerPoses later places the trigger from the
    // body's pose alone.
    c.local = bodyPose.inverse() * ColliderWorldPose(c);
    obj->setWorldTransform(bodyPose * c.local);
    // Stays active, so the trigger is still tested against sleeping bodies and static colliders.
    obj->setActivationState(DISABLE_DEACTIVATION);
    c.body->hasTriggers = true;
  }
  world.addCollisionObject(obj.get(), GroupOf(c), Settings().RowMask(c.layer));
  c.object = std::move(obj);
}

void WorldImpl::RemoveColliderObject(ColliderRec& c) {
  if (!c.object) return;
  world.removeCollisionObject(c.object.get());
  c.object.reset();
}

// --- attachment ---------------------------------------------------------------------------

void WorldImpl::Detach(ColliderRec& c) {
  RemoveColliderObject(c);
  if (!c.body) return;
  BodyRec& b = *c.body;
  std::erase(b.colliders, &c);
  if (!c.trigger) {
    // The body's Bullet shape points at this one until RebuildBody has run, so it is retired and
    // not freed. A trigger keeps its shape, which was used by its own object alone.
    if (c.shape) {
      c.shape->setUserPointer(nullptr);
      b.retired.push_back(std::move(c.shape));
    }
    c.shapeDirty = true;
    MarkBodyDirty(b);
  }
  c.body = nullptr;
}

void WorldImpl::Attach(ColliderRec& c, BodyRec* body) {
  // A null body is no proof that the work is done: a static collider that has just been added also
  // has one, but still lacks its object.
  if (c.body == body && (body || c.object)) return;
  Detach(c);
  c.body = body;
  if (body) {
    body->colliders.push_back(&c);
    // Such a collider can move without its body, which makes SyncBody check it even when the body
    // stayed put.
    if (&c.collider->transform() != &body->rb->transform()) body->hasChildColliders = true;
    // A trigger gets its object at once; a solid collider waits for the rebuild of the body.
    if (c.trigger) AddColliderObject(c);
    else MarkBodyDirty(*body);
  } else {
    AddColliderObject(c);
  }
  // Recording the version here keeps the next sync from taking the present pose for a new move.
  c.version = Clean(c.collider->transform());
}

// Looks for the nearest body again, as a changed transform can mean that the object now hangs
// under another parent.
void WorldImpl::ReResolve(ColliderRec& c) {
  BodyRec* b = FindBodyFor(c.collider->gameObject());
  if (b != c.body) Attach(c, b);
}

// dirty asks for a rebuild, queuedDirty says that the body is in the list. If a rebuild happens
// before the flush, the queued entry finds dirty cleared and costs nothing.
void WorldImpl::MarkBodyDirty(BodyRec& b) {
  b.dirty = true;
  if (b.queuedDirty) return;
  b.queuedDirty = true;
  dirtyBodies.push_back(&b);
}

void WorldImpl::MarkColliderDirty(ColliderRec& c) {
  if (c.queuedDirty) return;
  c.queuedDirty = true;
  dirtyColliders.push_back(&c);
}

// --- registration -------------------------------------------------------------------------

void WorldImpl::AddBody(Rigidbody& rb) {
  // A new body starts with the empty shape and is not yet in Bullet's world. The MarkBodyDirty at
  // the end lets the next flush give it its shape and mass and add it.
  if (rb.rec_) return;
  auto owned = std::make_unique<BodyRec>();
  BodyRec& b = *owned;
  b.rb = &rb;
  b.index = bodies.size();
  b.com = rb.centerOfMass_;
  b.kinematic = rb.isKinematic_;
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &emptyShape, btVector3(1, 1, 1));
  info.m_friction = kDefaultFriction;
  b.body = std::make_unique<btRigidBody>(info);
  // No gyroscopic term, as the usual engine's solver.
  b.body->setFlags(b.body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  b.body->setUserPointer(&b);
  b.body->setUserIndex(static_cast<int>(ObjectKind::Body));
  btTransform pose = BodyPoseFromTransform(b);
  b.body->setWorldTransform(pose);
  // The velocity of a kinematic body is taken from the gap between these two poses, so they must
  // start out equal.
  b.body->setInterpolationWorldTransform(pose);
  b.body->setLinearVelocity(ToBt(rb.velocity_));
  b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
  b.depth = DepthOf(rb.gameObject());
  b.version = Clean(rb.transform());
  rb.rec_ = &b;
  // Must come before the loop below, where FindBodyFor searches this map. With two bodies on one
  // object the first keeps the entry.
  bodyByObject.try_emplace(&rb.gameObject(), &b);
  bodies.push_back(std::move(owned));
  writeOrderDirty = true;
  // Colliders already in the world below it now move with it, unless a nearer body holds them.
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true)) {
    ColliderRec* rec = c->rec_;
    if (!rec || FindCollider(rec->id) != rec) continue;
    if (FindBodyFor(c->gameObject()) == &b) Attach(*rec, &b);
  }
  MarkBodyDirty(b);
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
  BodyRec* bp = rb.rec_;
  if (!bp) return;
  BodyRec& b = *bp;
  // The velocities go back to the component, so a later AddBody carries on with them.
  rb.velocity_ = FromBt(b.body->getLinearVelocity());
  rb.angularVelocity_ = FromBt(b.body->getAngularVelocity());
  if (b.inWorld) world.removeRigidBody(b.body.get());
  b.inWorld = false;
  if (auto it = bodyByObject.find(&rb.gameObject()); it != bodyByObject.end() && it->second == &b) {
    bodyByObject.erase(it);
    // Another body on the same object (not allowed by the usual engine) takes its place.
    for (auto& other : bodies)
      if (other.get() != &b && &other->rb->gameObject() == &rb.gameObject()) {
        bodyByObject.emplace(&rb.gameObject(), other.get());
        break;
      }
  }
  // The list holds plain pointers, and this record is about to be freed.
  if (b.queuedDirty) std::erase(dirtyBodies, &b);
  // Taken out of the record, because the colliders are attached again after it is gone.
  std::vector<ColliderRec*> attached = std::move(b.colliders);
  b.colliders.clear();
  for (ColliderRec* c : attached) {
    RemoveColliderObject(*c);
    c->body = nullptr;
    if (c->shape) c->shape->setUserPointer(nullptr), b.retired.push_back(std::move(c->shape));
    c->shapeDirty = true;
  }
  rb.rec_ = nullptr;
  std::size_t i = b.index;
  if (i + 1 != bodies.size()) {
    // The last record fills the gap: removing index 1 of 5 moves index 4 to 1. This assignment
    // already destroys the removed record, so b must not be used from here on.
    bodies[i] = std::move(bodies.back());
    bodies[i]->index = i;
  }
  bodies.pop_back();  // frees the body and the shapes it held
  // writeOrder still points at the removed record and has to be rebuilt before its next use.
  writeOrderDirty = true;
  // Colliders that stay in the world become static or join a body further up. Those on
  // objects being deactivated are about to leave anyway.
  for (ColliderRec* c : attached) {
    Collider& col = *c->collider;
    if (col.gameObject().activeInHierarchy() && col.enabled()) Attach(*c, FindBodyFor(col.gameObject()));
  }
}

void WorldImpl::AddCollider(Collider& col) {
  if (col.rec_) return;
  auto owned = std::make_unique<ColliderRec>();
  ColliderRec& c = *owned;
  c.collider = &col;
  // A collider that leaves and joins again gets a new id, so it cannot be matched with contacts
  // from its earlier stay.
  c.id = nextColliderId++;
  c.index = colliders.size();
  c.layer = col.gameObject().layer();
  c.trigger = col.isTrigger();
  col.rec_ = &c;
  colliderById.emplace(c.id, &c);
  colliders.push_back(std::move(owned));
  Attach(c, FindBodyFor(col.gameObject()));
}

void WorldImpl::RemoveCollider(Collider& col) {
  ColliderRec* cp = col.rec_;
  if (!cp) return;
  ColliderRec& c = *cp;
  // The pairs are dropped without an exit message to either side.
  ForgetPairsOf(c.id);
  Detach(c);
  if (c.queuedDirty) std::erase(dirtyColliders, &c);
  colliderById.erase(c.id);
  col.rec_ = nullptr;
  std::size_t i = c.index;
  if (i + 1 != colliders.size()) {
    // The last record fills the gap and takes over its index, as in RemoveBody.
    colliders[i] = std::move(colliders.back());
    colliders[i]->index = i;
  }
  colliders.pop_back();
}

// touchingOrder keeps the dropped keys; DispatchContacts looks them up in touching and passes over
// those it cannot find.
void WorldImpl::ForgetPairsOf(std::uint32_t id) {
  if (touching.empty()) return;
  for (auto it = touching.begin(); it != touching.end();) {
    if (it->second.a == id || it->second.b == id) it = touching.erase(it);
    else ++it;
  }
}

// --- building bodies ----------------------------------------------------------------------

void WorldImpl::RebuildBody(BodyRec& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  // Bullet takes the filter and the body's place in its lists when a body is added, so it is taken
  // out, changed and added again.
  if (b.inWorld) world.removeRigidBody(&body);
  b.inWorld = false;
  b.com = rb.centerOfMass_;
  b.kinematic = rb.isKinematic_;
  btTransform pose = BodyPoseFromTransform(b);
  btTransform inverse = pose.inverse();

  std::vector<ColliderRec*> solids;
  b.hasTriggers = false;
  b.hasChildColliders = false;
  for (ColliderRec* c : b.colliders) {
    if (&c->collider->transform() != &rb.transform()) b.hasChildColliders = true;
    if (c->trigger) {
      b.hasTriggers = true;
      continue;
    }
    if (c->shapeDirty || !c->shape) BuildShape(*c);
    // Relative to the body's origin, which is the centre of mass and not the object's position.
    c->local = inverse * ColliderWorldPose(*c);
    solids.push_back(c);
  }
  // The compound goes before the retired shapes that it may still refer to.
  b.compound.reset();
  b.retired.clear();
  btCollisionShape* shape = &emptyShape;
  int group = 0;
  // The broadphase sees one object for all solid colliders, so its group is the union of their
  // layers; ChildPairAllowed sorts out the single children later.
  for (ColliderRec* c : solids) group |= GroupOf(*c);
  // A lone shape at the body's origin needs no compound. A centred box with com (0, 0, 0) is used
  // directly, while com (0, -0.5, 0) puts the box 0.5 above the origin and forces a compound.
  if (solids.size() == 1 && NearIdentity(solids[0]->local)) {
    shape = solids[0]->shape.get();
  } else if (!solids.empty()) {
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
    for (ColliderRec* c : solids) b.compound->addChildShape(c->local, c->shape.get());
    shape = b.compound.get();
  }
  // Without solid colliders the layer of the body's own object is used. SyncBody works the group
  // out in the same way; if the two differed, it would rebuild the body on every sync.
  if (!group) group = static_cast<int>(1u << (rb.gameObject().layer() & 31));
  b.group = group;
  b.collides = !solids.empty() && rb.detectCollisions_;
  body.setCollisionShape(shape);

  if (b.kinematic) {
    // Setting a mass of 0 makes Bullet flag the body as static, so the flags must be put right
    // after this call and not before.
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    body.setCollisionFlags(body.getCollisionFlags() &
                           ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
  }
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  world.addRigidBody(&body, group, b.collides ? Settings().MaskFor(group) : 0);
  b.inWorld = true;
  b.dirty = false;
  // Must follow addRigidBody, which can hand the body the world's gravity even when useGravity_ is
  // off.
  ApplyBodySettings(b);
  if (b.kinematic) body.forceActivationState(DISABLE_DEACTIVATION);
  else body.forceActivationState(ACTIVE_TAG), body.setDeactivationTime(0);
  UpdateTriggerPoses(b);
  // The body's origin may have moved with its centre of mass, so the trigger offsets are worked
  // out again.
  for (ColliderRec* c : b.colliders)
    if (c->trigger && c->object) c->local = inverse * ColliderWorldPose(*c);
  UpdateTriggerPoses(b);
}

void WorldImpl::ApplyBodySettings(BodyRec& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  body.setDamping(0, 0);  // drag is applied before each step, the usual engine's way
  // A kinematic body keeps the zero mass it got in RebuildBody.
  if (b.kinematic) return;
  // Bullet reads a mass of 0 as static, so a tiny positive value is the lower limit.
  float mass = std::max(rb.mass_, 1e-7f);
  // A body without solid colliders has no shape to derive inertia from; a mass of 10 then gives 1
  // about each axis, so it can still turn.
  btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
  if (body.getCollisionShape() != &emptyShape) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
  body.setMassProps(mass, inertia);
  body.updateInertiaTensor();
  auto c = rb.constraints_;
  using RC = RigidbodyConstraints;
  // A factor of 0 keeps the solver from changing the velocity along that world axis.
  body.setLinearFactor(btVector3(HasFlag(c, RC::FreezePositionX) ? 0 : 1, HasFlag(c, RC::FreezePositionY) ? 0 : 1,
                                 HasFlag(c, RC::FreezePositionZ) ? 0 : 1));
  body.setAngularFactor(btVector3(HasFlag(c, RC::FreezeRotationX) ? 0 : 1, HasFlag(c, RC::FreezeRotationY) ? 0 : 1,
                                  HasFlag(c, RC::FreezeRotationZ) ? 0 : 1));
  if (rb.useGravity_) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(Settings().gravity));
  } else {
    // The flag keeps a later world.setGravity from giving this body gravity again.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  // The usual engine's threshold is an energy per mass; Bullet's are speeds.
  float v = std::sqrt(2.0f * std::max(rb.sleepThreshold_, 0.0f));
  // An energy per mass of v * v / 2 gives v = sqrt(2 * threshold): 0.005 becomes a speed of 0.1.
  // The same number serves for linear and angular speed.
  body.setSleepingThresholds(v, v);
  if (rb.collisionDetectionMode_ != CollisionDetectionMode::Discrete && body.getCollisionShape() != &emptyShape) {
    btVector3 center;
    btScalar radius;
    body.getCollisionShape()->getBoundingSphere(center, radius);
    // With a bounding radius of 1, Bullet sweeps a sphere of radius 0.5 once the body moves more
    // than 0.5 in a step. Zeros switch the sweep off.
    body.setCcdMotionThreshold(radius * 0.5f);
    body.setCcdSweptSphereRadius(radius * 0.5f);
  } else {
    body.setCcdMotionThreshold(0);
    body.setCcdSweptSphereRadius(0);
  }
}

void WorldImpl::FlushStructure() {
  // Colliders go first, because solid ones just mark their body: three changed colliders on one
  // body lead to a single rebuild in the second loop.
  for (std::size_t i = 0; i < dirtyColliders.size(); ++i) {
    ColliderRec* c = dirtyColliders[i];
    c->queuedDirty = false;
    c->shapeDirty = true;
    if (c->body && !c->trigger) {
      MarkBodyDirty(*c->body);
    } else {
      RemoveColliderObject(*c);
      AddColliderObject(*c);
    }
  }
  dirtyColliders.clear();
  for (std::size_t i = 0; i < dirtyBodies.size(); ++i) {
    BodyRec* b = dirtyBodies[i];
    b->queuedDirty = false;
    if (b->dirty) RebuildBody(*b);
  }
  dirtyBodies.clear();
}

void WorldImpl::ApplySettingsChange() {
  appliedSettings = Settings().version;
  if (!(Settings().gravity == appliedGravity)) {
    appliedGravity = Settings().gravity;
    world.setGravity(ToBt(appliedGravity));
  }
  // Masks are changed in place on the broadphase proxies. In Bullet this neither adds nor drops a
  // pair by itself, which is why all proxies are marked as moved at the end.
  for (auto& b : bodies) {
    if (!b->inWorld) continue;
    ApplyBodySettings(*b);
    b->body->getBroadphaseHandle()->m_collisionFilterMask = b->collides ? Settings().MaskFor(b->group) : 0;
  }
  for (auto& c : colliders)
    if (c->object) c->object->getBroadphaseHandle()->m_collisionFilterMask = Settings().RowMask(c->layer);
  broadphase.MarkAllMoved();
}

// --- the step -----------------------------------------------------------------------------

void WorldImpl::Teleport(BodyRec& b, const btTransform& pose) {
  btRigidBody& body = *b.body;
  body.setWorldTransform(pose);
  // A kinematic body keeps its last pose as the start of its sweep, so it pushes.
  if (!b.kinematic) {
    body.setInterpolationWorldTransform(pose);
    // A sleeping body would not be simulated at its new place.
    body.activate(true);
  }
  if (b.inWorld) world.updateSingleAabb(&body);
  UpdateTriggerPoses(b);
}

// Bullet moves the body but knows nothing of its separate trigger objects, so a change of the
// body's pose has to be followed by this call.
void WorldImpl::UpdateTriggerPoses(BodyRec& b) {
  if (!b.hasTriggers) return;
  const btTransform& pose = b.body->getWorldTransform();
  for (ColliderRec* c : b.colliders) {
    if (!c->trigger || !c->object) continue;
    c->object->setWorldTransform(pose * c->local);
    world.updateSingleAabb(c->object.get());
  }
}

void WorldImpl::SyncStatic(ColliderRec& c) {
  Collider& col = *c.collider;
  const Transform& t = col.transform();
  int layer = col.gameObject().layer();
  // Checked ahead of the version, as a layer can change without the transform moving. The object
  // is made anew because its group comes from the layer.
  if (layer != c.layer) {
    c.layer = layer;
    RemoveColliderObject(c);
    AddColliderObject(c);
  }
  if (t.worldVersion() == c.version) return;
  ReResolve(c);
  // The collider has joined a body, and Attach has already recorded its version.
  if (c.body) return;
  // The scale is part of the shape, so a change needs a new one; otherwise moving the object is
  // enough.
  if (!(Abs(t.lossyScale()) == c.scale)) {
    c.shapeDirty = true;
    RemoveColliderObject(c);
    AddColliderObject(c);
  } else if (c.object) {
    c.object->setWorldTransform(ColliderWorldPose(c));
    world.updateSingleAabb(c.object.get());
  }
  c.version = Clean(t);
}

void WorldImpl::SyncBody(BodyRec& b, bool forStep, float dt) {
  Rigidbody& rb = *b.rb;
  const Transform& t = rb.transform();
  btRigidBody& body = *b.body;

  // Layers, checked once per step: a change rebuilds the filters.
  int group = 0;
  bool anySolid = false;
  for (ColliderRec* c : b.colliders) {
    int layer = c->collider->gameObject().layer();
    if (layer != c->layer) {
      c->layer = layer;
      if (c->trigger) {
        RemoveColliderObject(*c);
        AddColliderObject(*c);
      }
    }
    if (!c->trigger) group |= GroupOf(*c), anySolid = true;
  }
  if (!anySolid) group = static_cast<int>(1u << (rb.gameObject().layer() & 31));
  // Solid colliders changed layer, so the body has to be added to Bullet with its new group and
  // mask.
  if (group != b.group) RebuildBody(b);

  // WriteBack records the version after its own writes, so a difference means that something else
  // moved the object.
  bool moved = t.worldVersion() != b.version;
  if (moved) {
    int depth = DepthOf(rb.gameObject());
    if (depth != b.depth) b.depth = depth, writeOrderDirty = true;
    Teleport(b, BodyPoseFromTransform(b));
    b.version = Clean(t);
  }
  if (moved || b.hasChildColliders) {
    bool rebuild = false;
    // Iterates over a copy, because ReResolve can take a collider out of b.colliders.
    auto attached = b.colliders;
    for (ColliderRec* c : attached) {
      const Transform& ct = c->collider->transform();
      // A collider on the body's own object is looked at when the body moved, even if its version
      // was refreshed above, since the scale may have changed as well.
      if (ct.worldVersion() == c->version && !(moved && &ct == &t)) continue;
      if (&ct != &t) {
        ReResolve(*c);
        if (c->body != &b) continue;
      }
      if (!(Abs(ct.lossyScale()) == c->scale)) {
        c->shapeDirty = true;
        if (c->trigger) RemoveColliderObject(*c), AddColliderObject(*c);
        else rebuild = true;
      } else if (&ct != &t) {
        btTransform local = body.getWorldTransform().inverse() * ColliderWorldPose(*c);
        if (c->trigger) {
          c->local = local;
        } else if (b.compound) {
          // A compound can take a moved child in place, without a rebuild of the body.
          for (int i = 0; i < b.compound->getNumChildShapes(); ++i)
            if (b.compound->getChildShape(i) == c->shape.get()) b.compound->updateChildTransform(i, local, true);
          c->local = local;
        } else if (!NearIdentity(local)) {
          rebuild = true;  // a lone shape that no longer sits at the body's origin
        }
      }
      c->version = Clean(ct);
    }
    if (rebuild) RebuildBody(b);
    UpdateTriggerPoses(b);
  }
  // A sync for queries stops here, so pending forces and move targets wait for the next step.
  if (!forStep) return;

  Rigidbody::Pending& p = rb.pending_;
  if (b.moveTarget) {
    btQuaternion rot = b.moveTargetRotation ? b.moveRotation : body.getWorldTransform().getRotation();
    // The target is meant for the object's position, so the rotated com is added to reach the
    // body's origin.
    btTransform pose(rot, b.movePosition + quatRotate(rot, ToBt(b.com)));
    if (b.kinematic) {
      // The interpolation pose stays behind on purpose; the gap between the two gives the body the
      // speed with which it pushes others.
      body.setWorldTransform(pose);
      world.updateSingleAabb(&body);
      UpdateTriggerPoses(b);
    } else {
      Teleport(b, pose);
    }
    b.moveTarget = b.moveTargetRotation = false;
    b.moveTargetApplied = true;
  }
  if (b.kinematic) {
    // Forces do not act on a kinematic body and are dropped, so they cannot pile up until it
    // becomes dynamic.
    p = {};
    // The distance still to be swept over the step's time: 0.1 units in 0.02 seconds gives 5 units
    // per second.
    b.preStepVelocity = (body.getWorldTransform().getOrigin() - body.getInterpolationWorldTransform().getOrigin()) / dt;
    return;
  }
  // WriteBack puts frozen coordinates back to this position.
  b.preStepOrigin = body.getWorldTransform().getOrigin();
  // A sleeping body without new forces is left alone, so that it stays asleep.
  if (!body.isActive() && !p.any) {
    b.preStepVelocity = btVector3(0, 0, 0);
    return;
  }
  btVector3 v = body.getLinearVelocity();
  btVector3 w = body.getAngularVelocity();
  if (p.any) {
    // linearPerMass is divided by the mass and linearDirect is not: with mass 2, (4, 0, 0) and (1,
    // 0, 0) together add a speed of 3 along x.
    v += ToBt(p.linearPerMass) * body.getInvMass() + ToBt(p.linearDirect);
    w += body.getInvInertiaTensorWorld() * ToBt(p.angularPerInertia) + ToBt(p.angularDirect);
    p = {};
    body.activate(true);
  }
  // A drag of 2 over 0.02 seconds leaves 0.96 of the speed. The lower limit of 0 keeps a large
  // drag from turning the motion round.
  if (rb.drag_ > 0) v *= std::max(0.0f, 1.0f - rb.drag_ * dt);
  if (rb.angularDrag_ > 0) w *= std::max(0.0f, 1.0f - rb.angularDrag_ * dt);
  // Applied after forces and drag, so no speed is left along a frozen axis.
  v *= body.getLinearFactor();
  w *= body.getAngularFactor();
  float wMax = std::max(rb.maxAngularVelocity_, 0.0f);
  // Shortens the spin but keeps its axis: a limit of 7 halves a spin of 14. With a limit of 0 the
  // test still rules out a division by zero.
  if (w.length2() > wMax * wMax) w *= wMax / w.length();
  body.setLinearVelocity(v);
  body.setAngularVelocity(w);
  // Contact messages take their relative velocity from this value, as the solver changes the real
  // one during the step.
  b.preStepVelocity = v;
}

// Settings and queued changes come first, so the transforms are compared with up-to-date records.
// The second flush handles what that comparison queued, such as a static collider that has joined
// a body.
void WorldImpl::Sync(bool forStep, float dt) {
  if (Settings().version != appliedSettings) ApplySettingsChange();
  FlushStructure();
  for (std::size_t i = 0; i < colliders.size(); ++i)
    if (!colliders[i]->body) SyncStatic(*colliders[i]);
  for (std::size_t i = 0; i < bodies.size(); ++i) SyncBody(*bodies[i], forStep, dt);
  FlushStructure();
}

void WorldImpl::WriteBack() {
  if (writeOrderDirty) {
    writeOrder.clear();
    for (auto& b : bodies) writeOrder.push_back(b.get());
    std::stable_sort(writeOrder.begin(), writeOrder.end(), [](BodyRec* x, BodyRec* y) { return x->depth < y->depth; });
    writeOrderDirty = false;
  }
  const Transform* cachedParent = nullptr;
  glm::mat4 cachedInverse(1.0f);
  Quaternion cachedParentRotation;
  for (BodyRec* b : writeOrder) {
    if (!b->inWorld) continue;
    btRigidBody& body = *b->body;
    Rigidbody& rb = *b->rb;
    // A sleeping body has not moved, and a kinematic one is written just after a move target
    // placed it; otherwise its transform already leads.
    if (b->kinematic ? !b->moveTargetApplied : !body.isActive()) continue;
    b->moveTargetApplied = false;
    btTransform pose = body.getWorldTransform();
    if (!b->kinematic) {
      // Frozen coordinates stay exactly where they were, whatever the solver's drift.
      const btVector3& f = body.getLinearFactor();
      btVector3 o = pose.getOrigin();
      bool fix = false;
      for (int i = 0; i < 3; ++i)
        if (f[i] == 0 && o[i] != b->preStepOrigin[i]) o[i] = b->preStepOrigin[i], fix = true;
      if (fix) {
        pose.setOrigin(o);
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
      }
    }
    Transform& t = rb.transform();
    Quaternion q = FromBt(pose.getRotation());
    // Takes the centre of mass offset out again, the reverse of BodyPoseFromTransform.
    Vector3 p = FromBt(pose.getOrigin()) - q * b->com;
    if (const Transform* parent = t.parent()) {
      // The swarm's bodies share a parent: invert its matrix once per pass, not once per body.
      // Parents are written before their children, so a cached parent no longer moves.
      if (parent != cachedParent) {
        cachedParent = parent;
        cachedInverse = glm::inverse(parent->localToWorldMatrix());
        cachedParentRotation = Quaternion::Inverse(parent->rotation());
      }
      glm::vec4 local = cachedInverse * glm::vec4(p.x, p.y, p.z, 1.0f);
      t.SetLocalPositionAndRotation({local.x, local.y, local.z}, cachedParentRotation * q);
    } else {
      t.SetPositionAndRotation(p, q);
    }
    // Marks this write as our own; without it the next sync would teleport the body and wake it.
    b->version = Clean(t);
    if (b->hasChildColliders)
      for (ColliderRec* c : b->colliders) {
        // Writing the body's transform also moved the colliders below it, so their versions are
        // refreshed for the same reason.
        const Transform& ct = c->collider->transform();
        if (&ct != &t) c->version = Clean(ct);
      }
    UpdateTriggerPoses(*b);
  }
}

// Gathers the contact points of the step into one entry per pair of colliders in building, with
// buildingOrder keeping the order in which the pairs turned up, so that messages do not depend on
// the order inside the map.
void WorldImpl::CollectContacts() {
  building.clear();
  buildingOrder.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    // The narrowphase ran on the poses from before the step; measure each point's separation at
    // the poses after it, so a contact counts in the step that made it. The manifold itself is
    // left alone: refreshing it would drop every point that slid sideways further than Bullet's
    // breaking threshold, and a body crossing a trigger at an angle would never enter it.
    const btTransform& t0 = o0->getWorldTransform();
    const btTransform& t1 = o1->getWorldTransform();
    const int np = m->getNumContacts();
    for (int j = 0; j < np; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderRec* c0 = ColliderAt(o0, pt.m_index0);
      ColliderRec* c1 = ColliderAt(o1, pt.m_index1);
      // A shape whose record pointer was cleared gives null here, and its points are skipped.
      if (!c0 || !c1 || c0 == c1) continue;
      const bool trigger = c0->trigger || c1->trigger;
      const btVector3 onA = t0(pt.m_localPointA);
      const btVector3 onB = t1(pt.m_localPointB);
      // Negative when the shapes overlap: with the normal pointing up, onA at height 0.98 and onB
      // at 1.0 give -0.02.
      const btScalar separation = (onA - onB).dot(pt.m_normalWorldOnB);
      // Triggers need real contact or overlap, whereas solid colliders count as touching up to
      // 0.01 apart.
      if (separation > (trigger ? 0.0f : kContactOffset)) continue;
      const std::uint64_t key = PairKey(c0->id, c1->id);
      // Two colliders can share several points and manifolds. The first one found decides which
      // collider is a; the rest are added to the same entry.
      auto [it, inserted] = building.try_emplace(key);
      TouchingPair& tp = it->second;
      if (inserted) {
        tp.a = c0->id;
        tp.b = c1->id;
        tp.trigger = trigger;
        buildingOrder.push_back(key);
      }
      // Bullet's normal points from body 1 towards body 0; keep it pointing towards `a`.
      btVector3 normal = tp.a == c0->id ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
      tp.impulse += normal * pt.getAppliedImpulse();
      // Points beyond the size of the array are left out, but their impulse has already been added
      // to the sum.
      if (tp.count < static_cast<int>(tp.points.size())) {
        ContactPoint& cp = tp.points[static_cast<std::size_t>(tp.count++)];
        cp.point = FromBt((onA + onB) * 0.5f);
        cp.normal = FromBt(normal);
        cp.separation = separation;
      }
    }
  }
}

namespace {

// Sends one side's message to the scripts on the collider's object and, if it is a different one,
// on its body's object. A handler may destroy or disable either collider or a script, so all of
// them are held through Ref and checked again before each send.
template <class F>
void Deliver(const Ref<Collider>& self, const Ref<Collider>& other, std::vector<Ref<MonoBehaviour>>& receivers,
             F&& send) {
  Collider* s = self.get();
  if (!s || !other) return;
  receivers.clear();
  auto collect = [&](const GameObject& go) {
    for (auto& comp : go.components())
      if (auto* mb = dynamic_cast<MonoBehaviour*>(comp.get())) receivers.emplace_back(mb);
  };
  GameObject& go = s->gameObject();
  collect(go);
  if (Rigidbody* body = s->attachedRigidbody(); body && &body->gameObject() != &go) collect(body->gameObject());
  if (receivers.empty()) return;
  // Copied: a message may deliver further messages (a nested step), which reuse the buffer.
  std::vector<Ref<MonoBehaviour>> now = receivers;
  for (auto& r : now) {
    MonoBehaviour* m = r.get();
    Collider* sc = self.get();
    Collider* oc = other.get();
    // A collider switched off by an earlier message of this step hears no more of it.
    if (!sc || !oc || !sc->isActiveAndEnabled() || !oc->isActiveAndEnabled()) return;
    // An inactive script object misses the message, but the other receivers still get theirs.
    if (!m || !m->gameObject().activeInHierarchy()) continue;
    send(*m, *sc, *oc);
  }
}

}  // namespace

void WorldImpl::DispatchContacts() {
  std::vector<ContactEvent> events;
  events.swap(eventBuffer);  // kept between steps, so a busy step allocates nothing
  events.clear();
  // Returns the buffer on every way out of the function. While it is lent out, a nested step
  // started by a handler finds eventBuffer empty and fills a vector of its own instead of clearing
  // this one.
  struct GiveBack {
    std::vector<ContactEvent>& events;
    std::vector<ContactEvent>& buffer;
    ~GiveBack() {
      events.clear();
      buffer.swap(events);
    }
  } giveBack{events, eventBuffer};
  // A pair seen now but not in the last step is an enter; one known from the last step but not
  // seen now is an exit. Pairs in both cause no message.
  for (std::uint64_t key : buildingOrder)
    if (!touching.count(key)) events.push_back({building.at(key), true});
  for (std::uint64_t key : touchingOrder) {
    auto it = touching.find(key);
    if (it != touching.end() && !building.count(key)) events.push_back({it->second, false});
  }
  // Swapped before any message goes out, so a handler that removes a collider or starts a step
  // already works on the new state.
  std::swap(touching, building);
  std::swap(touchingOrder, buildingOrder);
  if (events.empty()) return;

  auto velocityOf = [](const ColliderRec* c) {
    return c->body ? FromBt(c->body->preStepVelocity) : Vector3();
  };
  for (ContactEvent& e : events) {
    // An earlier message may have removed a collider, so both are looked up again for each event.
    ColliderRec* a = FindCollider(e.pair.a);
    ColliderRec* b = FindCollider(e.pair.b);
    if (!a || !b) continue;
    Ref<Collider> ra(a->collider), rb(b->collider);
    if (e.pair.trigger) {
      auto send = [enter = e.enter](MonoBehaviour& m, Collider&, Collider& other) {
        if (enter) m.OnTriggerEnter(other);
        else m.OnTriggerExit(other);
      };
      Deliver(ra, rb, receiverBuffer, send);
      Deliver(rb, ra, receiverBuffer, send);
      continue;
    }
    // Read before the first handler runs, so both sides are told about the same speeds.
    const Vector3 va = velocityOf(a), vb = velocityOf(b);
    const Vector3 impulse = FromBt(e.pair.impulse);
    // An exit reports no contact points, as the shapes have parted.
    const int count = e.enter ? e.pair.count : 0;
    auto sendFor = [&](bool fromA) {
      return [&, fromA](MonoBehaviour& m, Collider& self, Collider& other) {
        Collision collision;
        collision.collider_ = &other;
        collision.rigidbody_ = other.attachedRigidbody();
        // The other side's velocity minus the receiver's: if a falls at (0, -5, 0) onto a static
        // b, a is told (0, 5, 0) and b is told (0, -5, 0).
        collision.relativeVelocity_ = fromA ? vb - va : va - vb;
        collision.impulse_ = fromA ? impulse : impulse * -1.0f;
        for (int i = 0; i < count; ++i) {
          ContactPoint cp = e.pair.points[static_cast<std::size_t>(i)];
          // The stored normal points towards a, so it is turned round when b is the receiver.
          if (!fromA) cp.normal = cp.normal * -1.0f;
          cp.thisCollider = &self;
          cp.otherCollider = &other;
          collision.contacts_.push_back(cp);
        }
        if (e.enter) m.OnCollisionEnter(collision);
        else m.OnCollisionExit(collision);
      };
    };
    Deliver(ra, rb, receiverBuffer, sendFor(true));
    Deliver(rb, ra, receiverBuffer, sendFor(false));
  }
}

void WorldImpl::Step(float dt) {
  // Written this way so that NaN is refused along with zero and negative times.
  if (!(dt > 0)) return;
  Sync(true, dt);
  stepping = true;
  // With 0 substeps allowed, Bullet takes dt as one step instead of cutting it into fixed ones.
  world.stepSimulation(dt, 0);
  stepping = false;
  // Transforms are written before contacts are handed out, so handlers see the objects where the
  // step left them.
  WriteBack();
  CollectContacts();
  DispatchContacts();
}

}  // namespace physics_detail

// --- the subsystem ------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<physics_detail::WorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Current() {
  // Null when no runtime exists, which callers must check.
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? &rt->GetSubsystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::FixedStep(float dt) { impl_->Step(dt); }
// The 0 for dt is not used, since SyncBody returns before its step part.
void PhysicsWorld::SyncTransforms() { impl_->Sync(false, 0); }

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsWorld::bulletObjectCount() const { return impl_->world.getNumCollisionObjects(); }
int PhysicsWorld::broadphasePairCount() const {
  return impl_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
}
int PhysicsWorld::touchingPairCount() const { return static_cast<int>(impl_->touching.size()); }

void PhysicsWorld::AddBody(Rigidbody& rb) {
  rb.world_ = this;
  impl_->AddBody(rb);
}
void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  impl_->RemoveBody(rb);
  rb.world_ = nullptr;
}
// Queues a rebuild, so several changes before the next sync cost one. A body that is not in the
// world is ignored.
void PhysicsWorld::BodyChanged(Rigidbody& rb) {
  if (rb.rec_) impl_->MarkBodyDirty(*rb.rec_);
}
void PhysicsWorld::AddCollider(Collider& c) {
  c.world_ = this;
  impl_->AddCollider(c);
}
void PhysicsWorld::RemoveCollider(Collider& c) {
  impl_->RemoveCollider(c);
  // A null world_ makes further removals do nothing, so code that wants to add the collider again
  // must keep its own copy of the pointer.
  c.world_ = nullptr;
}
void PhysicsWorld::ColliderShapeChanged(Collider& c) {
  // Just queued as well: a new centre followed by a new size leads to one new shape at the next
  // sync.
  if (c.rec_) impl_->MarkColliderDirty(*c.rec_);
}

}  // namespace engine
