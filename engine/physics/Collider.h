#pragma once
// Base of the colliders. A collider belongs to the nearest rigid body on its object or above it
// (the colliders of one body form its compound shape); without one it is static. Colliders take
// part while enabled and active; switching either, or isTrigger, takes effect at once.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct ColliderRec;
struct WorldImpl;
}

class Collider : public Behaviour {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);

  // The body this collider moves with; null for a static collider or one not in a world.
  Rigidbody* attachedRigidbody() const;
  // The world-space box around the collider's shape (empty at its position when not in a world).
  Bounds bounds() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnFieldsChanged() override;

  // What the physics builds the shape from, in the collider's local space (before scale).
  struct Shape {
    enum class Kind { Box, Sphere, Capsule, ConvexHull } kind = Kind::Box;
    Vector3 center;
    Vector3 size{1, 1, 1};  // box
    float radius = 0.5f;    // sphere, capsule
    float height = 2.0f;    // capsule, end to end
    int direction = 1;      // capsule axis: 0 x, 1 y, 2 z
    const std::vector<Vector3>* points = nullptr;  // hull
  };
  virtual Shape shape() const = 0;

  // Where a collider added at run time (not read from data) takes its default size from: the
  // local-space vertices of the object's mesh, when the presentation layer knows them. Box,
  // sphere and capsule fit themselves around those points, as the usual engine does with the
  // mesh's bounds; a mesh collider without points of its own uses them for its hull.
  using MeshPointsSource = std::function<bool(const GameObject&, std::vector<Vector3>&)>;
  static void SetMeshPointsSource(MeshPointsSource source);
  static bool MeshPointsOf(const GameObject& go, std::vector<Vector3>& out);

  // Surface friction of a collider without a body (floors, walls); bodies slide with the
  // engine's default. Bullet multiplies the two sides' values.
  float friction() const { return friction_; }
  void SetFriction(float friction);

  template <class T>
  static void Reflect(T& t) {
    t.Field("isTrigger", &Collider::isTrigger_).Field("friction", &Collider::friction_);
  }

 protected:
  // Rebuilds the shape in the physics world (setters of the derived colliders call it).
  void ShapeChanged();
  // Sizes a collider added at run time from its mesh; returns false if there is none.
  virtual void FitToPoints(const std::vector<Vector3>& /*points*/) {}

  bool isTrigger_ = false;
  float friction_ = 0.6f;
  bool fieldsFromData_ = false;

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::WorldImpl;
  PhysicsWorld* world_ = nullptr;
  physics_detail::ColliderRec* rec_ = nullptr;
};

}  // namespace engine
