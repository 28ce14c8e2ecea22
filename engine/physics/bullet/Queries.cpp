// Scene queries of the physics world: rays, swept spheres and sphere overlaps.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/WorldImpl.h"

namespace engine::physics_detail {

namespace {

// Hits closer than this to the start are taken as starting inside, which the usual engine
// does not report.
constexpr float kInsideEpsilon = 1e-5f;

// The exact test for one collider: a collider on layer 5 needs bit 5, value 32, in the mask. The &
// 31 keeps the shift in range, and a null record is refused.
bool Admits(const ColliderRec* c, int layerMask, bool hitTriggers) {
  return c && ((static_cast<unsigned>(layerMask) >> (c->layer & 31)) & 1u) && (hitTriggers || !c->trigger);
}

// A coarse test on the whole object. With group 110 and mask 010 the object passes, although a
// collider of it on layer 2 must still be refused, which is why each hit also goes through Admits.
bool ProxyAdmits(const btBroadphaseProxy* proxy, int layerMask) {
  if (!(proxy->m_collisionFilterGroup & layerMask)) return false;
  auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return obj->getCollisionShape() && obj->getCollisionShape()->getShapeType() != EMPTY_SHAPE_PROXYTYPE;
}

RaycastHit MakeHit(const ColliderRec& c, const btVector3& point, const btVector3& normal, float distance) {
  RaycastHit hit;
  hit.point = FromBt(point);
  btVector3 n = normal;
  // A zero normal is left as it is, since normalizing it would divide by zero.
  if (n.length2() > 0) n.normalize();
  hit.normal = FromBt(n);
  hit.distance = distance;
  hit.collider = c.collider;
  hit.rigidbody = c.body ? c.body->rb : nullptr;
  // A hit on a collider that belongs to a body reports the body's transform, not the collider's
  // own.
  hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &c.collider->transform();
  return hit;
}

// Gathers ray hits in one of two modes. The closest mode shortens the ray with each accepted hit,
// while the all mode keeps it at full length and stores the nearest hit for each collider.
struct RayCollector : btCollisionWorld::RayResultCallback {
  const WorldImpl* world = nullptr;
  btVector3 from, to;
  float length = 0;
  int layerMask = ~0;
  bool hitTriggers = true;
  bool all = false;
  // Closest hit, or the nearest hit per collider.
  ColliderRec* best = nullptr;
  btVector3 bestNormal;
  std::unordered_map<ColliderRec*, std::pair<btScalar, btVector3>> hits;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyAdmits(proxy, layerMask); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // The part index lets ColliderAt find the collider within an object that holds several. It is
    // -1 when Bullet gives no part information.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* c = world->ColliderAt(r.m_collisionObject, child);
    // Returning the unchanged fraction ignores the hit without shortening the ray, so things
    // behind a refused collider are still found. Fraction times length is the distance: 0.0000001
    // of a 10 unit ray is 0.000001, under the limit, and is skipped.
    if (!Admits(c, layerMask, hitTriggers) || r.m_hitFraction * length < kInsideEpsilon) return m_closestHitFraction;
    // Bullet may give the normal in the object's space, in which case the object's rotation brings
    // it to world space.
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (all) {
      auto [it, inserted] = hits.try_emplace(c, r.m_hitFraction, normal);
      // A collider can be hit more than once, on several triangles for example. Hits at 0.6 and
      // then 0.4 leave 0.4 in the map.
      if (!inserted && r.m_hitFraction < it->second.first) it->second = {r.m_hitFraction, normal};
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;  // keep looking along the whole ray
    }
    // Bullet reads this fraction to drop anything farther, so later accepted hits can only be
    // nearer and best ends as the closest.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    best = c;
    bestNormal = normal;
    return r.m_hitFraction;
  }
};

// Keeps the closest hit of a swept shape, narrowing the sweep in the same way as the ray's closest
// mode.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  const WorldImpl* world = nullptr;
  int layerMask = ~0;
  bool hitTriggers = true;
  ColliderRec* best = nullptr;
  btVector3 point, normal;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyAdmits(proxy, layerMask); }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* c = world->ColliderAt(r.m_hitCollisionObject, child);
    // A fraction of 0 means the sphere already overlaps the collider at the start. It is skipped
    // and the sweep goes on to what lies beyond.
    if (!Admits(c, layerMask, hitTriggers) || r.m_hitFraction <= 0) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    best = c;
    // Despite its name, Bullet gives this point in world space, so it needs no transform.
    point = r.m_hitPointLocal;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

// Lists the colliders that a probe shape touches. The return value is not used to narrow the
// search, so each contact is examined.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  int layerMask = ~0;
  bool hitTriggers = true;
  std::vector<Collider*> found;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyAdmits(proxy, layerMask); }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* /*a*/, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Bullet also reports points that are merely near. A positive distance is a gap, while zero or
    // less is touching or overlapping.
    if (cp.getDistance() > 0) return 0;
    auto* c = static_cast<ColliderRec*>(b->getCollisionShape()->getUserPointer());
    if (!c && b->getCollisionObject()->getCollisionShape() == b->getCollisionShape())
      c = static_cast<ColliderRec*>(b->getCollisionObject()->getCollisionShape()->getUserPointer());
    if (!Admits(c, layerMask, hitTriggers)) return 0;
    // Several contact points can belong to one collider, which is listed once.
    if (std::find(found.begin(), found.end(), c->collider) == found.end()) found.push_back(c->collider);
    return 0;
  }
};

// An infinite query is cut at the far side of everything in the world.
float Reach(const LayeredBroadphase& bp, const btVector3& from, float maxDistance) {
  btVector3 mn, mx;
  bp.getBroadphaseAabb(mn, mx);
  float far = 0;
  // The three bits of i pick min or max on each axis: i = 5 takes max x, min y and max z. No point
  // of the box is farther from the start than its farthest corner.
  for (int i = 0; i < 8; ++i) {
    btVector3 corner(i & 1 ? mx.x() : mn.x(), i & 2 ? mx.y() : mn.y(), i & 4 ? mx.z() : mn.z());
    far = std::max(far, (corner - from).length());
  }
  // Makes an infinite distance finite, as an end point at infinity would break the arithmetic.
  // With the farthest corner 20 away, infinity becomes 21 and a limit of 5 stays 5. The extra unit
  // keeps the end clear of the last surface.
  return std::min(maxDistance, far + 1.0f);
}

}  // namespace

namespace {

// The world as it is now for one query, as it was again after it.
struct QueryScope {
  WorldImpl& world;
  QueryScope(WorldImpl& w, int layerMask) : world(w) { world.BeginQuery(layerMask); }
  ~QueryScope() { world.EndQuery(); }
  QueryScope(const QueryScope&) = delete;
  QueryScope& operator=(const QueryScope&) = delete;
};

// One ray through the world; false when the ray is empty or there is nothing to hit.
bool CastRay(WorldImpl& w, const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
             bool hitTriggers, bool all, RayCollector& cb, float& reach) {
  float dirLength = direction.magnitude();
  if (!(dirLength > 1e-6f) || !(maxDistance > 0) || w.colliders.empty()) return false;
  QueryScope scope(w, layerMask);
  btVector3 from = ToBt(origin);
  btVector3 dir = ToBt(direction) / dirLength;
  reach = Reach(w.broadphase, from, maxDistance);
  cb.world = &w;
  cb.all = all;
  cb.from = from;
  cb.to = from + dir * reach;
  cb.length = reach;
  cb.layerMask = layerMask;
  cb.hitTriggers = hitTriggers;
  w.broadphase.SetQueryLayerMask(layerMask);
  w.world.rayTest(cb.from, cb.to, cb);
  w.broadphase.SetQueryLayerMask(~0);
  return true;
}

}  // namespace

bool WorldImpl::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                        bool hitTriggers, RaycastHit* hit) {
  RayCollector cb;
  float reach = 0;
  if (!CastRay(*this, origin, direction, maxDistance, layerMask, hitTriggers, false, cb, reach) || !cb.best) return false;
  // The fraction runs over the shortened ray, so it is scaled by reach, not maxDistance: 0.25 of a
  // reach of 40 is 10. A null hit asks only whether anything was struck.
  if (hit) *hit = MakeHit(*cb.best, cb.from.lerp(cb.to, cb.m_closestHitFraction), cb.bestNormal, cb.m_closestHitFraction * reach);
  return true;
}

std::vector<RaycastHit> WorldImpl::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                              int layerMask, bool hitTriggers) {
  std::vector<RaycastHit> out;
  RayCollector cb;
  float reach = 0;
  if (!CastRay(*this, origin, direction, maxDistance, layerMask, hitTriggers, true, cb, reach)) return out;
  for (auto& [c, h] : cb.hits) out.push_back(MakeHit(*c, cb.from.lerp(cb.to, h.first), h.second, h.first * reach));
  // The map has no useful order, so hits are sorted nearest first. Equal distances come in no
  // fixed order.
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

bool WorldImpl::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                           int layerMask, bool hitTriggers, RaycastHit* hit) {
  float dirLength = direction.magnitude();
  if (!(dirLength > 1e-6f) || !(maxDistance > 0) || !(radius > 0) || colliders.empty()) return false;
  QueryScope scope(*this, layerMask);
  btVector3 from = ToBt(origin);
  btVector3 dir = ToBt(direction) / dirLength;
  float reach = Reach(broadphase, from, maxDistance);
  btSphereShape sphere(radius);
  SweepCollector cb;
  cb.world = this;
  cb.layerMask = layerMask;
  cb.hitTriggers = hitTriggers;
  btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), from + dir * reach);
  broadphase.SetQueryLayerMask(layerMask);
  world.convexSweepTest(&sphere, start, end, cb);
  broadphase.SetQueryLayerMask(~0);
  if (!cb.best) return false;
  if (hit) *hit = MakeHit(*cb.best, cb.point, cb.normal, cb.m_closestHitFraction * reach);
  return true;
}

std::vector<Collider*> WorldImpl::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                                bool hitTriggers) {
  if (!(radius >= 0) || colliders.empty()) return {};
  QueryScope scope(*this, layerMask);
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
  OverlapCollector cb;
  cb.layerMask = layerMask;
  cb.hitTriggers = hitTriggers;
  broadphase.SetQueryLayerMask(layerMask);
  world.contactTest(&probe, cb);
  broadphase.SetQueryLayerMask(~0);
  return cb.found;
}

}  // namespace engine::physics_detail
