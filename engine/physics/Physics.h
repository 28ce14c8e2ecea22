#pragma once
// Scene queries and the process-wide physics settings: gravity, the layer collision matrix and
// whether queries see triggers. Layer masks are ints, bit i standing for layer i.
#include <limits>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, null when static
  Transform* transform = nullptr;  // the body's transform when there is a body, else the collider's
};

class Physics {
 public:
  static constexpr int AllLayers = ~0;
  static constexpr int DefaultRaycastLayers = ~0;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static Vector3 gravity();
  static void SetGravity(const Vector3& g);

  // The layer collision matrix; every layer collides with every layer by default.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  // The layers that collide with `layer`, as a mask.
  static int GetLayerCollisionMask(int layer);

  // Triggers are hit by queries unless this is off (on by default).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // Gravity, matrix and query settings back to their defaults (tests, app start).
  static void ResetSettings();
  // Counts every settings change; the world compares it with what it applied.
  static unsigned settingsVersion();

  // The nearest hit along the ray. A ray that starts inside a collider does not hit it.
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers);
  // Every collider along the ray, nearest first, one hit each.
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = Infinity, int layerMask = DefaultRaycastLayers);
  // A sphere swept along the ray; the nearest collider it meets.
  static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance = Infinity, int layerMask = DefaultRaycastLayers);
  // The colliders that touch or lie inside the sphere.
  static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers);
  static bool CheckSphere(const Vector3& position, float radius, int layerMask = AllLayers);

  // Brings the physics world up to date with transforms that game code moved. Queries do it
  // themselves; the step does it before it runs.
  static void SyncTransforms();
};

}  // namespace engine
