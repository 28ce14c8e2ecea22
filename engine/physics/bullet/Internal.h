#pragma once
// Small helpers shared by the world's Bullet files.
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/bullet/WorldImpl.h"

namespace engine::physics_detail {

// Colliders closer than this count as touching, as the usual engine's default contact offset.
constexpr float kContactOffset = 0.01f;
constexpr float kMinExtent = 1e-4f;
constexpr float kDefaultFriction = 0.6f;
// The most a stage's play has at once, with room: bodies awake, contacts, contact points.
constexpr int kReservedBodies = 4096;
constexpr int kReservedContacts = 8192;

// Reads the world pose so the transform is clean again: from then on any move of it or of an
// ancestor bumps its version, which is how game-code moves are told from our own writes.
inline std::uint64_t Clean(const Transform& t) {
  (void)t.position();
  return t.worldVersion();
}

inline Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

inline int DepthOf(const GameObject& go) {
  int d = 0;
  for (const GameObject* p = go.parentObject(); p; p = p->parentObject()) ++d;
  return d;
}

inline btTransform ToTransform(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

inline bool NearIdentity(const btTransform& t) {
  return t.getOrigin().length2() < 1e-10f && std::fabs(std::fabs(t.getRotation().w()) - 1.0f) < 1e-6f;
}

}  // namespace engine::physics_detail
