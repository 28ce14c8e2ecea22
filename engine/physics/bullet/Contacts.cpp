#include "engine/physics/bullet/WorldImpl.h"

#include <algorithm>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/Internal.h"

namespace engine::physics_detail {

// --- the pair store -----------------------------------------------------------------------

TouchingPair& WorldImpl::FindOrAddPair(ColliderRec& c0, ColliderRec& c1, bool& added) {
  // A minion touches a few things; a gate may touch the whole swarm. Search the shorter list.
  ColliderRec& shorter = c0.pairCount <= c1.pairCount ? c0 : c1;
  const ColliderRec* other = &shorter == &c0 ? &c1 : &c0;
  for (std::uint32_t slot = shorter.firstPair; slot != kNoPair;) {
    TouchingPair& tp = pairs[slot];
    if (tp.ca == other || tp.cb == other) {
      added = false;
      return tp;
    }
    slot = tp.ca == &shorter ? tp.nextInA : tp.nextInB;
  }
  std::uint32_t slot;
  if (!freePairs.empty()) {
    slot = freePairs.back();
    freePairs.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(pairs.size());
    pairs.emplace_back();
  }
  TouchingPair& tp = pairs[slot];
  tp = TouchingPair{};
  tp.a = c0.id;
  tp.b = c1.id;
  tp.ca = &c0;
  tp.cb = &c1;
  LinkPair(slot, c0);
  LinkPair(slot, c1);
  ++touchingCount;
  added = true;
  return tp;
}

// At the head of c's list; c is the pair's `ca` or `cb`, which says which links are c's.
void WorldImpl::LinkPair(std::uint32_t slot, ColliderRec& c) {
  TouchingPair& tp = pairs[slot];
  const bool asA = tp.ca == &c;
  (asA ? tp.prevInA : tp.prevInB) = kNoPair;
  (asA ? tp.nextInA : tp.nextInB) = c.firstPair;
  if (c.firstPair != kNoPair) {
    TouchingPair& head = pairs[c.firstPair];
    (head.ca == &c ? head.prevInA : head.prevInB) = slot;
  }
  c.firstPair = slot;
  ++c.pairCount;
}

void WorldImpl::UnlinkPair(std::uint32_t slot, ColliderRec& c) {
  TouchingPair& tp = pairs[slot];
  const bool asA = tp.ca == &c;
  const std::uint32_t prev = asA ? tp.prevInA : tp.prevInB;
  const std::uint32_t next = asA ? tp.nextInA : tp.nextInB;
  if (prev != kNoPair) {
    TouchingPair& p = pairs[prev];
    (p.ca == &c ? p.nextInA : p.nextInB) = next;
  } else {
    c.firstPair = next;
  }
  if (next != kNoPair) {
    TouchingPair& n = pairs[next];
    (n.ca == &c ? n.prevInA : n.prevInB) = prev;
  }
  --c.pairCount;
}

void WorldImpl::RemovePair(std::uint32_t slot) {
  TouchingPair& tp = pairs[slot];
  UnlinkPair(slot, *tp.ca);
  UnlinkPair(slot, *tp.cb);
  tp.a = tp.b = 0;
  tp.ca = tp.cb = nullptr;
  freePairs.push_back(slot);
  --touchingCount;
}

void WorldImpl::ForgetPairsOf(ColliderRec& c) {
  while (c.firstPair != kNoPair) RemovePair(c.firstPair);
}

// --- contacts of a step -------------------------------------------------------------------

namespace {

// Where a pair's messages go in a step: by the proxy ids of its two objects, as the solver takes
// the contacts, so that the same bodies in the same places send the same messages in the same
// order whatever the broadphase's history.
std::uint64_t PairOrder(const btCollisionObject* o0, const btCollisionObject* o1) {
  const auto id = [](const btCollisionObject* o) {
    return static_cast<std::uint32_t>(o->getBroadphaseHandle() ? o->getBroadphaseHandle()->m_uniqueId : 0);
  };
  return (std::uint64_t{id(o0)} << 32) | id(o1);
}

bool IsTriggerObject(const btCollisionObject* o) {
  return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

bool IsSphereOrBox(const btCollisionObject* o) {
  const btCollisionShape* s = o->getCollisionShape();
  const int type = s->getShapeType();
  return (type == SPHERE_SHAPE_PROXYTYPE || type == BOX_SHAPE_PROXYTYPE) && s->getUserPointer();
}

bool IsSphere(const btCollisionObject* o) { return o->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE; }

// A sphere touches a box where Bullet's sphere-box test finds no separation: the box's core
// (its half extents less the margin) rounded by the margin.
bool SphereTouchesBox(const btCollisionObject* sphere, const btCollisionObject* box) {
  const auto* s = static_cast<const btSphereShape*>(sphere->getCollisionShape());
  const auto* b = static_cast<const btBoxShape*>(box->getCollisionShape());
  const btVector3 centre = box->getWorldTransform().invXform(sphere->getWorldTransform().getOrigin());
  const btVector3& half = b->getHalfExtentsWithoutMargin();
  btVector3 closest = centre;
  closest.setMax(-half);
  closest.setMin(half);
  const btScalar reach = s->getRadius() + b->getMargin();
  return (centre - closest).length2() <= reach * reach;
}

}  // namespace

bool WorldImpl::OverlapOnly(const btCollisionObject* o0, const btCollisionObject* o1) {
  if (!IsTriggerObject(o0) && !IsTriggerObject(o1)) return false;
  if (!IsSphereOrBox(o0) || !IsSphereOrBox(o1)) return false;
  return IsSphere(o0) || IsSphere(o1);
}

bool WorldImpl::Overlapping(const btCollisionObject* o0, const btCollisionObject* o1) {
  if (!IsSphere(o0)) return SphereTouchesBox(o1, o0);
  if (!IsSphere(o1)) return SphereTouchesBox(o0, o1);
  const btScalar reach = static_cast<const btSphereShape*>(o0->getCollisionShape())->getRadius() +
                         static_cast<const btSphereShape*>(o1->getCollisionShape())->getRadius();
  return (o0->getWorldTransform().getOrigin() - o1->getWorldTransform().getOrigin()).length2() <= reach * reach;
}

void WorldImpl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!OverlapOnly(o0, o1)) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  if (pair.m_algorithm) {
    pair.m_algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
    pair.m_algorithm = nullptr;
  }
}

void WorldImpl::NoteTouching(ColliderRec& c0, ColliderRec& c1, bool trigger, std::uint64_t order, TouchingPair*& out) {
  bool added = false;
  TouchingPair& tp = FindOrAddPair(c0, c1, added);
  if (tp.seen != contactStep) {
    // First sighting in this step: what the last step gathered starts over.
    tp.fresh = added;
    tp.seen = contactStep;
    tp.trigger = trigger;
    tp.count = 0;
    tp.impulse = btVector3(0, 0, 0);
    tp.order = order;
    buildingOrder.push_back({static_cast<std::uint32_t>(&tp - pairs.data()), tp.a, tp.b});
  }
  out = &tp;
}

void WorldImpl::CollectContacts() {
  ++contactStep;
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
      if (!c0 || !c1 || c0 == c1) continue;
      const bool trigger = c0->trigger || c1->trigger;
      const btVector3 onA = t0(pt.m_localPointA);
      const btVector3 onB = t1(pt.m_localPointB);
      const btScalar separation = (onA - onB).dot(pt.m_normalWorldOnB);
      if (separation > (trigger ? 0.0f : kContactOffset)) continue;
      TouchingPair* tp = nullptr;
      NoteTouching(*c0, *c1, trigger, PairOrder(o0, o1), tp);
      // Bullet's normal points from body 1 towards body 0; keep it pointing towards `a`.
      btVector3 normal = tp->a == c0->id ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
      tp->impulse += normal * pt.getAppliedImpulse();
      if (tp->count < static_cast<int>(tp->points.size())) {
        ContactPoint& cp = tp->points[static_cast<std::size_t>(tp->count++)];
        cp.point = FromBt((onA + onB) * 0.5f);
        cp.normal = FromBt(normal);
        cp.separation = separation;
      }
    }
  }
  // The trigger pairs the narrowphase passed over, tested on the poses after the step.
  const btBroadphasePairArray& candidates = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < candidates.size(); ++i) {
    const auto* o0 = static_cast<const btCollisionObject*>(candidates[i].m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(candidates[i].m_pProxy1->m_clientObject);
    if (!OverlapOnly(o0, o1) || !Overlapping(o0, o1)) continue;
    ColliderRec* c0 = ColliderAt(o0, 0);
    ColliderRec* c1 = ColliderAt(o1, 0);
    if (!c0 || !c1 || c0 == c1) continue;
    TouchingPair* tp = nullptr;
    NoteTouching(*c0, *c1, true, PairOrder(o0, o1), tp);
  }
}

namespace {

// Calls `send` on each behaviour that hears `self`'s contacts, while both colliders stay on.
template <class F>
void Deliver(WorldImpl& world, const Ref<Collider>& self, const Ref<Collider>& other, F&& send) {
  Collider* s = self.get();
  if (!s || !other) return;
  const std::vector<Ref<MonoBehaviour>>& receivers = world.ReceiversOf(*s);
  if (receivers.empty()) return;
  // Copied, one list per nesting level: a message may step the world again, and may add or
  // remove components, which refreshes the collider's own list.
  const std::size_t depth = static_cast<std::size_t>(world.callingDepth);
  if (world.calling.size() <= depth) world.calling.emplace_back();
  std::vector<Ref<MonoBehaviour>>& now = world.calling[depth];
  now.assign(receivers.begin(), receivers.end());
  ++world.callingDepth;
  struct Leave {
    WorldImpl& world;
    std::vector<Ref<MonoBehaviour>>& now;
    ~Leave() {
      now.clear();
      --world.callingDepth;
    }
  } leave{world, now};
  for (auto& r : now) {
    MonoBehaviour* m = r.get();
    Collider* sc = self.get();
    Collider* oc = other.get();
    // A collider switched off by an earlier message of this step hears no more of it.
    if (!sc || !oc || !sc->isActiveAndEnabled() || !oc->isActiveAndEnabled()) return;
    if (!m || !m->gameObject().activeInHierarchy()) continue;
    send(*m, *sc, *oc);
  }
}

}  // namespace

const std::vector<Ref<MonoBehaviour>>& WorldImpl::ReceiversOf(Collider& col) {
  ColliderRec* c = col.rec_;
  const GameObject& go = col.gameObject();
  const Rigidbody* body = c && c->body ? c->body->rb : nullptr;
  const GameObject* bodyObject = body && &body->gameObject() != &go ? &body->gameObject() : nullptr;
  std::vector<Ref<MonoBehaviour>>& out = c ? c->receivers : uncachedReceivers;
  if (c && c->receiversValid && c->receiversVersion == go.componentsVersion() && c->receiversBody == bodyObject &&
      (!bodyObject || c->receiversBodyVersion == bodyObject->componentsVersion()))
    return out;
  out.clear();
  auto collect = [&](const GameObject& g) {
    for (auto& comp : g.components())
      if (auto* mb = dynamic_cast<MonoBehaviour*>(comp.get())) out.emplace_back(mb);
  };
  collect(go);
  if (bodyObject) collect(*bodyObject);
  if (c) {
    c->receiversValid = true;
    c->receiversVersion = go.componentsVersion();
    c->receiversBody = bodyObject;
    c->receiversBodyVersion = bodyObject ? bodyObject->componentsVersion() : 0;
  }
  return out;
}

void WorldImpl::DispatchContacts() {
  std::vector<ContactEvent> events;
  events.swap(eventBuffer);  // kept between steps, so a busy step allocates nothing
  events.clear();
  struct GiveBack {
    std::vector<ContactEvent>& events;
    std::vector<ContactEvent>& buffer;
    ~GiveBack() {
      events.clear();
      buffer.swap(events);
    }
  } giveBack{events, eventBuffer};
  // Enters in the order found, then exits in the order of the last step; the pairs that came
  // apart leave the store before any message runs.
  for (const PairSighting& s : buildingOrder)
    if (pairs[s.slot].fresh) events.push_back({pairs[s.slot], true});
  for (const PairSighting& s : touchingOrder) {
    TouchingPair& tp = pairs[s.slot];
    if (tp.a != s.a || tp.b != s.b || tp.seen == contactStep) continue;  // forgotten, or still touching
    events.push_back({tp, false});
    RemovePair(s.slot);
  }
  std::swap(touchingOrder, buildingOrder);
  if (events.empty()) return;
  // Contacts come from the manifolds (in that order already) and from the broadphase's pairs
  // (in the order its trees found them): enters, then exits, each by the pairs' order.
  // Ties (the child shapes of one compound pair) keep the order they came in.
  for (std::size_t i = 0; i < events.size(); ++i) events[i].sequence = static_cast<std::uint32_t>(i);
  const auto byOrder = [](const ContactEvent& x, const ContactEvent& y) {
    return x.pair.order != y.pair.order ? x.pair.order < y.pair.order : x.sequence < y.sequence;
  };
  const auto firstExit = std::find_if(events.begin(), events.end(), [](const ContactEvent& e) { return !e.enter; });
  std::sort(events.begin(), firstExit, byOrder);
  std::sort(firstExit, events.end(), byOrder);

  auto velocityOf = [](const ColliderRec* c) {
    return c->body ? FromBt(c->body->preStepVelocity) : Vector3();
  };
  for (ContactEvent& e : events) {
    ColliderRec* a = FindCollider(e.pair.a);
    ColliderRec* b = FindCollider(e.pair.b);
    if (!a || !b) continue;
    Ref<Collider> ra(a->collider), rb(b->collider);
    if (e.pair.trigger) {
      auto send = [enter = e.enter](MonoBehaviour& m, Collider&, Collider& other) {
        if (enter) m.OnTriggerEnter(other);
        else m.OnTriggerExit(other);
      };
      Deliver(*this, ra, rb, send);
      Deliver(*this, rb, ra, send);
      continue;
    }
    const Vector3 va = velocityOf(a), vb = velocityOf(b);
    const Vector3 impulse = FromBt(e.pair.impulse);
    const int count = e.enter ? e.pair.count : 0;
    auto sendFor = [&](bool fromA) {
      return [&, fromA](MonoBehaviour& m, Collider& self, Collider& other) {
        Collision collision;
        collision.collider_ = &other;
        collision.rigidbody_ = other.attachedRigidbody();
        collision.relativeVelocity_ = fromA ? vb - va : va - vb;
        collision.impulse_ = fromA ? impulse : impulse * -1.0f;
        for (int i = 0; i < count; ++i) {
          ContactPoint cp = e.pair.points[static_cast<std::size_t>(i)];
          if (!fromA) cp.normal = cp.normal * -1.0f;
          cp.thisCollider = &self;
          cp.otherCollider = &other;
          if (collision.count_ < Collision::kMaxContacts) collision.contacts_[static_cast<std::size_t>(collision.count_++)] = cp;
        }
        if (e.enter) m.OnCollisionEnter(collision);
        else m.OnCollisionExit(collision);
      };
    };
    Deliver(*this, ra, rb, sendFor(true));
    Deliver(*this, rb, ra, sendFor(false));
  }
}

}  // namespace engine::physics_detail
