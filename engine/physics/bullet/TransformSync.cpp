#include "engine/physics/bullet/WorldImpl.h"

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/Internal.h"

namespace engine::physics_detail {

// The pose is that of the centre of mass, not of the transform. A dynamic body's interpolation
// pose jumps along with it, so the jump is not taken for motion.
void WorldImpl::Teleport(BodyRec& b, const btTransform& pose) {
  btRigidBody& body = *b.body;
  body.setWorldTransform(pose);
  // A kinematic body keeps its last pose as the start of its sweep, so it pushes.
  if (!b.kinematic) {
    body.setInterpolationWorldTransform(pose);
    body.activate(true);
  }
  if (b.inWorld) RefreshAabb(body);
  UpdateTriggerPoses(b);
}

void WorldImpl::RefreshAabb(btCollisionObject& o) {
  // Bullet refreshes every awake object's box as the step begins.
  if (deferAabbs && o.isActive()) return;
  // Sleeping objects get here even while boxes are deferred: forced updates are off, so the step's
  // own pass would skip them.
  world.updateSingleAabb(&o);
}

// Triggers are separate collision objects and do not ride along with the body's shape, so each is
// placed again from its stored local pose.
void WorldImpl::UpdateTriggerPoses(BodyRec& b) {
  if (!b.hasTriggers) return;
  const btTransform& pose = b.body->getWorldTransform();
  for (ColliderRec* c : b.colliders) {
    if (!c->trigger || !c->object) continue;
    c->object->setWorldTransform(pose * c->local);
    RefreshAabb(*c->object);
  }
}

void WorldImpl::SyncStatic(ColliderRec& c) {
  const Transform& t = *c.transform;
  int layer = c.gameObject->layer();
  if (layer != c.layer) {
    c.layer = layer;
    RemoveColliderObject(c);
    AddColliderObject(c);
  }
  if (t.worldVersion() == c.version) return;
  ReResolve(c);
  // Resolving again may have given the collider to a body, and SyncBody then looks after its pose.
  if (c.body) return;
  // Sizes compare without sign: going from scale 2 to -2 moves the object but keeps its shape.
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

btTransform WorldImpl::PoseForSync(BodyRec& b, bool& rotationKept) {
  const Transform& t = *b.transform;
  const Transform* parent = t.parent();
  std::array<float, 13> parentBasis{};
  if (parent) {
    const Quaternion r = parent->rotation();
    const glm::mat4& m = parent->localToWorldMatrix();
    parentBasis = {r.x, r.y, r.z, r.w, m[0].x, m[0].y, m[0].z, m[1].x, m[1].y, m[1].z, m[2].x, m[2].y, m[2].z};
  }
  const Quaternion& lr = t.localRotation();
  const Vector3& ls = t.localScale();
  const std::array<float, 7> local{lr.x, lr.y, lr.z, lr.w, ls.x, ls.y, ls.z};
  rotationKept = b.poseKnown && b.poseParent == parent && b.poseParentBasis == parentBasis && b.poseLocal == local;
  if (rotationKept) return btTransform(b.poseBasis, ToBt(t.position() + b.poseRotatedCom));
  const Quaternion q = t.rotation();
  b.poseRotatedCom = q * b.com;
  btTransform pose = ToTransform(t.position() + b.poseRotatedCom, q);
  b.poseKnown = true;
  b.poseParent = parent;
  b.poseParentBasis = parentBasis;
  b.poseLocal = local;
  b.poseBasis = pose.getBasis();
  return pose;
}

void WorldImpl::SyncBody(BodyRec& b, bool forStep, float dt) {
  Rigidbody& rb = *b.rb;
  const Transform& t = *b.transform;
  btRigidBody& body = *b.body;

  // Layers, read again in the first step after any object's layer or the body's colliders
  // changed: a change rebuilds the filters. Reading them every step would touch every
  // collider's object for nothing.
  if (const std::uint64_t layers = GameObject::LayersVersion(); b.layersSeen != layers) {
    int group = 0;
    bool anySolid = false;
    for (ColliderRec* c : b.colliders) {
      int layer = c->gameObject->layer();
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
    if (group != b.group) RebuildBody(b);
    b.layersSeen = layers;
  }

  bool moved = t.worldVersion() != b.version;
  bool rotationKept = false;
  if (moved) {
    // The depth changes only with some object's parent: not looked for otherwise.
    if (const std::uint64_t hierarchy = GameObject::HierarchyVersion(); b.hierarchySeen != hierarchy) {
      const int depth = DepthOf(rb.gameObject());
      if (depth != b.depth) b.depth = depth, writeOrderDirty = true;
      b.hierarchySeen = hierarchy;
    }
    Teleport(b, PoseForSync(b, rotationKept));
    b.version = Clean(t);
  }
  if (moved || b.hasChildColliders) {
    bool rebuild = false;
    // A copy: re-resolving a collider may move it to another body.
    std::vector<ColliderRec*>& attached = scratchColliders;
    attached.assign(b.colliders.begin(), b.colliders.end());
    for (ColliderRec* c : attached) {
      const Transform& ct = *c->transform;
      if (ct.worldVersion() == c->version && !(moved && &ct == &t)) continue;
      // The body's own transform turned and scaled as before: only its origin moved.
      if (&ct == &t && rotationKept) {
        c->version = Clean(ct);
        continue;
      }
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
  if (!forStep) return;

  Rigidbody::Pending& p = rb.pending_;
  if (b.moveTarget) {
    btQuaternion rot = b.moveTargetRotation ? b.moveRotation : body.getWorldTransform().getRotation();
    btTransform pose(rot, b.movePosition + quatRotate(rot, ToBt(b.com)));
    if (b.kinematic) {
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
    p = {};
    b.preStepVelocity = (body.getWorldTransform().getOrigin() - body.getInterpolationWorldTransform().getOrigin()) / dt;
    return;
  }
  b.preStepOrigin = body.getWorldTransform().getOrigin();
  b.preStepBasis = body.getWorldTransform().getBasis();
  if (!body.isActive() && !p.any) {
    b.preStepVelocity = btVector3(0, 0, 0);
    return;
  }
  btVector3 v = body.getLinearVelocity();
  btVector3 w = body.getAngularVelocity();
  if (p.any) {
    v += ToBt(p.linearPerMass) * body.getInvMass() + ToBt(p.linearDirect);
    w += body.getInvInertiaTensorWorld() * ToBt(p.angularPerInertia) + ToBt(p.angularDirect);
    p = {};
    body.activate(true);
  }
  if (rb.drag_ > 0) v *= std::max(0.0f, 1.0f - rb.drag_ * dt);
  if (rb.angularDrag_ > 0) w *= std::max(0.0f, 1.0f - rb.angularDrag_ * dt);
  v *= body.getLinearFactor();
  w *= body.getAngularFactor();
  float wMax = std::max(rb.maxAngularVelocity_, 0.0f);
  if (w.length2() > wMax * wMax) w *= wMax / w.length();
  body.setLinearVelocity(v);
  body.setAngularVelocity(w);
  b.preStepVelocity = v;
}

void WorldImpl::Sync(bool forStep, float dt) {
  if (Settings().version != appliedSettings) ApplySettingsChange();
  FlushStructure();
  // Static colliders go first, since one may join a body here.
  for (std::size_t i = 0; i < colliders.size(); ++i)
    if (!colliders[i]->body) SyncStatic(*colliders[i]);
  // Boxes are deferred only when a step follows to refresh them; a sync for anything else updates
  // them at once.
  deferAabbs = forStep;
  for (std::size_t i = 0; i < bodies.size(); ++i) SyncBody(*bodies[i], forStep, dt);
  deferAabbs = false;
  FlushStructure();
}

void WorldImpl::BeginQuery(int layerMask) {
  // New and removed colliders are the world's shape, not a pose: they are flushed as the step
  // would, in the same order.
  if (Settings().version != appliedSettings) ApplySettingsChange();
  FlushStructure();
  // Only what the query can hit: a ray at the track need not place the swarm.
  auto show = [this, layerMask](btCollisionObject& o, const btTransform& pose) {
    btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    if (proxy && !(proxy->m_collisionFilterGroup & layerMask)) return;
    shownPoses.push_back({&o, o.getWorldTransform()});
    o.setWorldTransform(pose);
    if (proxy) {
      btVector3 mn, mx;
      o.getCollisionShape()->getAabb(pose, mn, mx);
      broadphase.MarkStale(proxy, mn, mx);
    }
  };
  for (const auto& c : colliders)
    if (!c->body && c->object && c->transform->worldVersion() != c->version) show(*c->object, ColliderWorldPose(*c));
  for (const auto& b : bodies) {
    if (!b->inWorld || b->transform->worldVersion() == b->version) continue;
    if (!(b->group & layerMask) && !b->hasTriggers) continue;
    const btTransform pose = BodyPoseFromTransform(*b);
    show(*b->body, pose);
    if (b->hasTriggers)
      for (ColliderRec* c : b->colliders)
        if (c->trigger && c->object) show(*c->object, pose * c->local);
  }
}

void WorldImpl::EndQuery() {
  for (auto it = shownPoses.rbegin(); it != shownPoses.rend(); ++it) it->object->setWorldTransform(it->saved);
  shownPoses.clear();
}

void WorldImpl::WriteBack() {
  if (writeOrderDirty) {
    writeOrder.clear();
    for (auto& b : bodies) writeOrder.push_back(b.get());
    // By depth, then in the bodies' order: what a stable sort by depth gives, without the
    // buffer std::stable_sort takes from the heap each time a body joins.
    std::sort(writeOrder.begin(), writeOrder.end(),
              [](BodyRec* x, BodyRec* y) { return x->depth != y->depth ? x->depth < y->depth : x->index < y->index; });
    writeOrderDirty = false;
  }
  const Transform* cachedParent = nullptr;
  glm::mat4 cachedInverse(1.0f);
  Quaternion cachedParentRotation;
  for (BodyRec* b : writeOrder) {
    if (!b->inWorld) continue;
    btRigidBody& body = *b->body;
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
      // A body the step left where it was (a follower at rest in its swarm) keeps its
      // transform as it is: writing the same pose back would only recompute it.
      if (o == b->preStepOrigin && pose.getBasis() == b->preStepBasis) continue;
    }
    Transform& t = *b->transform;
    Quaternion q = FromBt(pose.getRotation());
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
    b->version = Clean(t);
    if (b->hasChildColliders)
      for (ColliderRec* c : b->colliders) {
        const Transform& ct = *c->transform;
        if (&ct != &t) c->version = Clean(ct);
      }
    UpdateTriggerPoses(*b);
  }
}

}  // namespace engine::physics_detail
