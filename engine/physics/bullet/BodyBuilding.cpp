#include "engine/physics/bullet/WorldImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/BulletMemory.h"
#include "engine/physics/bullet/Internal.h"

namespace engine::physics_detail {

// --- shapes and objects -------------------------------------------------------------------

void WorldImpl::BuildShape(ColliderRec& c) {
  Collider::Shape s = c.collider->shape();
  const Transform& t = c.collider->transform();
  // Bullet poses carry no scale, so it is baked into the dimensions, without its sign, and
  // recorded as the scale this shape was built for.
  Vector3 scale = Abs(t.lossyScale());
  c.scale = scale;
  std::unique_ptr<btCollisionShape> shape;
  switch (s.kind) {
    case Collider::Shape::Kind::Box: {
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
      float r = std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z});
      shape = std::make_unique<btSphereShape>(std::max(r, kMinExtent));
      break;
    }
    case Collider::Shape::Kind::Capsule: {
      int axis = std::clamp(s.direction, 0, 2);
      // The radius follows the larger scale of the two axes across the capsule, the height the
      // scale along it.
      float other = 0;
      for (int i = 0; i < 3; ++i)
        if (i != axis) other = std::max(other, scale[i]);
      float r = std::max(std::fabs(s.radius) * other, kMinExtent);
      float h = std::fabs(s.height) * scale[axis];
      // Bullet wants the distance between the cap centres, not the full height: height 2 and
      // radius 0.5 give 1. A height below twice the radius gives 0, which leaves a sphere.
      float cylinder = std::max(0.0f, h - 2 * r);
      if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 1) shape = std::make_unique<btCapsuleShape>(r, cylinder);
      else shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      break;
    }
    case Collider::Shape::Kind::ConvexHull: {
      std::vector<Vector3> fetched;
      const std::vector<Vector3>* points = s.points;
      if (!points || points->empty()) {
        Collider::MeshPointsOf(c.collider->gameObject(), fetched);
        points = &fetched;
      }
      // Fewer than four points cannot enclose a volume, so a small box, 0.1 along each side,
      // stands in for the hull.
      if (points->size() < 4) {
        shape = std::make_unique<btBoxShape>(btVector3(0.05f, 0.05f, 0.05f));
        break;
      }
      auto hull = std::make_unique<btConvexHullShape>();
      // Passing false puts off the bounds update for each point, so recalcLocalAabb must run once
      // after the loop.
      for (const Vector3& p : *points) hull->addPoint(btVector3(p.x * scale.x, p.y * scale.y, p.z * scale.z), false);
      hull->recalcLocalAabb();
      hull->optimizeConvexHull();
      hull->setMargin(0.005f);
      shape = std::move(hull);
      break;
    }
  }
  // The user pointer leads from a shape back to its collider. It is cleared on the old shape, so a
  // shape that lives on in the retired list no longer points at this record.
  shape->setUserPointer(&c);
  if (c.shape) {
    c.shape->setUserPointer(nullptr);
    // The old shape may still be a child of the body's compound until it is rebuilt.
    if (c.body && !c.trigger) c.body->retired.push_back(std::move(c.shape));
  }
  c.shape = std::move(shape);
  c.shapeDirty = false;
}

// Serves static colliders and body triggers; solids on a body never get an object here, as
// RebuildBody puts their shapes into the body itself.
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
    // Bullet skips pairs in which neither object is active. Static colliders therefore rest until
    // something active meets them, while a body's triggers stay active and can also find sleeping
    // or static objects.
    obj->setActivationState(ISLAND_SLEEPING);
  } else {
    obj->setUserIndex(static_cast<int>(ObjectKind::BodyTrigger));
    obj->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    const btTransform& bodyPose = c.body->body->getWorldTransform();
    // The offset from the body is stored so the trigger can be placed again from the body's pose
    // alone.
    c.local = bodyPose.inverse() * ColliderWorldPose(c);
    obj->setWorldTransform(bodyPose * c.local);
    obj->setActivationState(DISABLE_DEACTIVATION);
    c.body->hasTriggers = true;
  }
  world.addCollisionObject(obj.get(), GroupOf(c), Settings().RowMask(c.layer));
  c.object = std::move(obj);
}

void WorldImpl::RemoveColliderObject(ColliderRec& c) {
  if (!c.object) return;
  // The Bullet world keeps a bare pointer, so the object must leave it before being freed.
  world.removeCollisionObject(c.object.get());
  c.object.reset();
}

// --- attachment ---------------------------------------------------------------------------

void WorldImpl::Detach(ColliderRec& c) {
  RemoveColliderObject(c);
  if (!c.body) return;
  BodyRec& b = *c.body;
  std::erase(b.colliders, &c);
  b.layersSeen = 0;
  if (!c.trigger) {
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
  if (c.body == body && (body || c.object)) return;
  c.receiversValid = false;
  Detach(c);
  c.body = body;
  if (body) {
    body->colliders.push_back(&c);
    body->layersSeen = 0;
    if (&c.collider->transform() != &body->rb->transform()) body->hasChildColliders = true;
    if (c.trigger) AddColliderObject(c);
    else MarkBodyDirty(*body);
  } else {
    AddColliderObject(c);
  }
  c.version = Clean(c.collider->transform());
}

void WorldImpl::ReResolve(ColliderRec& c) {
  BodyRec* b = FindBodyFor(c.collider->gameObject());
  if (b != c.body) Attach(c, b);
}

void WorldImpl::MarkBodyDirty(BodyRec& b) {
  // The two flags differ: queuedDirty says the body is in the list, dirty says it still needs
  // building. RebuildBody clears the second, so a body rebuilt before the flush is not built
  // twice.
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
  if (rb.rec_) return;
  auto owned = TakeBodyRec();
  BodyRec& b = *owned;
  b.rb = &rb;
  b.transform = &rb.transform();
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
  b.body->setInterpolationWorldTransform(pose);
  b.body->setLinearVelocity(ToBt(rb.velocity_));
  b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
  b.depth = DepthOf(rb.gameObject());
  b.version = Clean(rb.transform());
  rb.rec_ = &b;
  MapBody(&rb.gameObject(), &b);
  bodies.push_back(std::move(owned));
  writeOrderDirty = true;
  // Colliders already in the world below it now move with it, unless a nearer body holds them.
  rb.gameObject().GetComponentsInChildren<Collider>(childColliders, true);
  for (Collider* c : childColliders) {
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
  rb.velocity_ = FromBt(b.body->getLinearVelocity());
  rb.angularVelocity_ = FromBt(b.body->getAngularVelocity());
  if (b.inWorld) world.removeRigidBody(b.body.get());
  b.inWorld = false;
  if (auto it = bodyByObject.find(&rb.gameObject()); it != bodyByObject.end() && it->second == &b) {
    spareBodyNodes.push_back(bodyByObject.extract(it));
    // Another body on the same object (not allowed by the usual engine) takes its place.
    for (auto& other : bodies)
      if (other.get() != &b && &other->rb->gameObject() == &rb.gameObject()) {
        MapBody(&rb.gameObject(), other.get());
        break;
      }
  }
  if (b.queuedDirty) std::erase(dirtyBodies, &b);
  std::vector<ColliderRec*>& attached = leavingColliders;
  attached.assign(b.colliders.begin(), b.colliders.end());
  b.colliders.clear();
  b.layersSeen = 0;
  for (ColliderRec* c : attached) {
    RemoveColliderObject(*c);
    c->body = nullptr;
    if (c->shape) c->shape->setUserPointer(nullptr), b.retired.push_back(std::move(c->shape));
    c->shapeDirty = true;
  }
  rb.rec_ = nullptr;
  std::size_t i = b.index;
  std::unique_ptr<BodyRec> leaving = std::move(bodies[i]);
  if (i + 1 != bodies.size()) {
    bodies[i] = std::move(bodies.back());
    bodies[i]->index = i;
  }
  bodies.pop_back();
  Recycle(std::move(leaving));  // frees the body and the shapes it held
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
  auto owned = TakeColliderRec();
  ColliderRec& c = *owned;
  c.collider = &col;
  c.gameObject = &col.gameObject();
  c.transform = &col.transform();
  c.id = nextColliderId++;
  c.index = colliders.size();
  c.layer = col.gameObject().layer();
  c.trigger = col.isTrigger();
  col.rec_ = &c;
  MapCollider(c.id, &c);
  colliders.push_back(std::move(owned));
  Attach(c, FindBodyFor(col.gameObject()));
}

void WorldImpl::RemoveCollider(Collider& col) {
  ColliderRec* cp = col.rec_;
  if (!cp) return;
  ColliderRec& c = *cp;
  ForgetPairsOf(c);
  Detach(c);
  if (c.queuedDirty) std::erase(dirtyColliders, &c);
  UnmapCollider(c.id);
  col.rec_ = nullptr;
  std::size_t i = c.index;
  std::unique_ptr<ColliderRec> leaving = std::move(colliders[i]);
  if (i + 1 != colliders.size()) {
    colliders[i] = std::move(colliders.back());
    colliders[i]->index = i;
  }
  colliders.pop_back();
  Recycle(std::move(leaving));
}

// --- records kept for play ----------------------------------------------------------------

namespace {
// Spares made at a scene's build beyond those left over: a stage switches on at most about
// this many colliders and bodies it did not have at its start (its pools' copies, the swarm).
constexpr std::size_t kSpareColliders = 1024;
constexpr std::size_t kSpareBodies = 512;
// Lists a record brings: behaviours hearing a collider, colliders of a body, shapes retired.
constexpr std::size_t kListRoom = 8;
}  // namespace

std::unique_ptr<ColliderRec> WorldImpl::TakeColliderRec() {
  if (spareColliders.empty()) {
    auto rec = std::make_unique<ColliderRec>();
    rec->receivers.reserve(kListRoom);
    return rec;
  }
  std::unique_ptr<ColliderRec> rec = std::move(spareColliders.back());
  spareColliders.pop_back();
  return rec;
}

std::unique_ptr<BodyRec> WorldImpl::TakeBodyRec() {
  if (spareBodies.empty()) {
    auto rec = std::make_unique<BodyRec>();
    rec->colliders.reserve(kListRoom);
    rec->retired.reserve(kListRoom);
    return rec;
  }
  std::unique_ptr<BodyRec> rec = std::move(spareBodies.back());
  spareBodies.pop_back();
  return rec;
}

void WorldImpl::Recycle(std::unique_ptr<ColliderRec> rec) {
  std::vector<Ref<MonoBehaviour>> receivers = std::move(rec->receivers);
  receivers.clear();
  *rec = ColliderRec{};  // its shape and Bullet object go back to Bullet's pool
  rec->receivers = std::move(receivers);
  spareColliders.push_back(std::move(rec));
}

void WorldImpl::Recycle(std::unique_ptr<BodyRec> rec) {
  std::vector<ColliderRec*> attached = std::move(rec->colliders);
  std::vector<std::unique_ptr<btCollisionShape>> retired = std::move(rec->retired);
  attached.clear();
  retired.clear();
  *rec = BodyRec{};
  rec->colliders = std::move(attached);
  rec->retired = std::move(retired);
  spareBodies.push_back(std::move(rec));
}

void WorldImpl::MapCollider(std::uint32_t id, ColliderRec* c) {
  if (spareColliderNodes.empty()) {
    colliderById.emplace(id, c);
    return;
  }
  auto node = std::move(spareColliderNodes.back());
  spareColliderNodes.pop_back();
  node.key() = id;
  node.mapped() = c;
  colliderById.insert(std::move(node));
}

void WorldImpl::UnmapCollider(std::uint32_t id) {
  auto node = colliderById.extract(id);
  if (!node.empty()) spareColliderNodes.push_back(std::move(node));
}

void WorldImpl::MapBody(const GameObject* go, BodyRec* b) {
  if (bodyByObject.contains(go)) return;
  if (spareBodyNodes.empty()) {
    bodyByObject.emplace(go, b);
    return;
  }
  auto node = std::move(spareBodyNodes.back());
  spareBodyNodes.pop_back();
  node.key() = go;
  node.mapped() = b;
  bodyByObject.insert(std::move(node));
}

void WorldImpl::ReserveForPlay() {
  while (spareColliders.size() < kSpareColliders) {
    auto rec = std::make_unique<ColliderRec>();
    rec->receivers.reserve(kListRoom);
    spareColliders.push_back(std::move(rec));
  }
  while (spareBodies.size() < kSpareBodies) {
    auto rec = std::make_unique<BodyRec>();
    rec->colliders.reserve(kListRoom);
    rec->retired.reserve(kListRoom);
    spareBodies.push_back(std::move(rec));
  }
  // Map entries: made by inserting a key no record has, and taken out again as a loose node.
  while (spareColliderNodes.size() < kSpareColliders) {
    colliderById.emplace(0, nullptr);
    spareColliderNodes.push_back(colliderById.extract(0));
  }
  while (spareBodyNodes.size() < kSpareBodies) {
    bodyByObject.emplace(nullptr, nullptr);
    spareBodyNodes.push_back(bodyByObject.extract(nullptr));
  }
  // Buckets for every entry the spares can make, so that no insert rehashes.
  colliderById.reserve(colliderById.size() + spareColliderNodes.size());
  bodyByObject.reserve(bodyByObject.size() + spareBodyNodes.size());
  // The spare lists themselves: every record in the world may leave.
  spareColliders.reserve(spareColliders.size() + colliders.size());
  spareBodies.reserve(spareBodies.size() + bodies.size());
  spareColliderNodes.reserve(spareColliderNodes.size() + colliders.size());
  spareBodyNodes.reserve(spareBodyNodes.size() + bodies.size());
  childColliders.reserve(kReservedBodies);
  leavingColliders.reserve(kReservedBodies);
  bullet_memory::TopUp();
}


// --- building bodies ----------------------------------------------------------------------

void WorldImpl::RebuildBody(BodyRec& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  if (b.inWorld) world.removeRigidBody(&body);
  b.inWorld = false;
  b.com = rb.centerOfMass_;
  b.kinematic = rb.isKinematic_;
  btTransform pose = BodyPoseFromTransform(b);
  btTransform inverse = pose.inverse();

  std::vector<ColliderRec*>& solids = solidsScratch;
  solids.clear();
  b.hasTriggers = false;
  b.hasChildColliders = false;
  for (ColliderRec* c : b.colliders) {
    if (&c->collider->transform() != &rb.transform()) b.hasChildColliders = true;
    if (c->trigger) {
      b.hasTriggers = true;
      continue;
    }
    if (c->shapeDirty || !c->shape) BuildShape(*c);
    c->local = inverse * ColliderWorldPose(*c);
    solids.push_back(c);
  }
  b.compound.reset();
  b.retired.clear();
  btCollisionShape* shape = &emptyShape;
  int group = 0;
  for (ColliderRec* c : solids) group |= GroupOf(*c);
  if (solids.size() == 1 && NearIdentity(solids[0]->local)) {
    shape = solids[0]->shape.get();
  } else if (!solids.empty()) {
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
    for (ColliderRec* c : solids) b.compound->addChildShape(c->local, c->shape.get());
    shape = b.compound.get();
  }
  if (!group) group = static_cast<int>(1u << (rb.gameObject().layer() & 31));
  b.group = group;
  b.collides = !solids.empty() && rb.detectCollisions_;
  body.setCollisionShape(shape);

  if (b.kinematic) {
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
  b.poseKnown = false;
  ApplyBodySettings(b);
  if (b.kinematic) body.forceActivationState(DISABLE_DEACTIVATION);
  else body.forceActivationState(ACTIVE_TAG), body.setDeactivationTime(0);
  UpdateTriggerPoses(b);
  for (ColliderRec* c : b.colliders)
    if (c->trigger && c->object) c->local = inverse * ColliderWorldPose(*c);
  UpdateTriggerPoses(b);
}

void WorldImpl::ApplyBodySettings(BodyRec& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  body.setDamping(0, 0);  // drag is applied before each step, the usual engine's way
  if (b.kinematic) return;
  // Bullet reads zero mass as immovable, so a dynamic body keeps at least a tiny one.
  float mass = std::max(rb.mass_, 1e-7f);
  // A body without solids gets a tenth of its mass on each axis, 0.2 for mass 2, so torque can
  // still turn it.
  btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
  if (body.getCollisionShape() != &emptyShape) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
  body.setMassProps(mass, inertia);
  // The world-space inertia is derived from the values just set and has to be refreshed with them.
  body.updateInertiaTensor();
  auto c = rb.constraints_;
  using RC = RigidbodyConstraints;
  // A factor of 0 cancels motion from forces on that axis. Constraints of 80, which is 16 + 64,
  // give an angular factor of (0, 1, 0).
  body.setLinearFactor(btVector3(HasFlag(c, RC::FreezePositionX) ? 0 : 1, HasFlag(c, RC::FreezePositionY) ? 0 : 1,
                                 HasFlag(c, RC::FreezePositionZ) ? 0 : 1));
  body.setAngularFactor(btVector3(HasFlag(c, RC::FreezeRotationX) ? 0 : 1, HasFlag(c, RC::FreezeRotationY) ? 0 : 1,
                                  HasFlag(c, RC::FreezeRotationZ) ? 0 : 1));
  if (rb.useGravity_) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(Settings().gravity));
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  // The usual engine's threshold is an energy per mass; Bullet's are speeds.
  float v = std::sqrt(2.0f * std::max(rb.sleepThreshold_, 0.0f));
  body.setSleepingThresholds(v, v);
  if (rb.collisionDetectionMode_ != CollisionDetectionMode::Discrete && body.getCollisionShape() != &emptyShape) {
    btVector3 center;
    btScalar radius;
    body.getCollisionShape()->getBoundingSphere(center, radius);
    // The sweep starts once a step moves the body further than half its bounding radius: 0.5 for a
    // radius of 1. A threshold of 0 turns it off.
    body.setCcdMotionThreshold(radius * 0.5f);
    body.setCcdSweptSphereRadius(radius * 0.5f);
  } else {
    body.setCcdMotionThreshold(0);
    body.setCcdSweptSphereRadius(0);
  }
}

void WorldImpl::FlushStructure() {
  // Colliders go first because a changed solid queues its body, which the second loop then
  // rebuilds in the same flush. Static colliders and triggers are instead taken out and added
  // again with a new shape.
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

}  // namespace engine::physics_detail
