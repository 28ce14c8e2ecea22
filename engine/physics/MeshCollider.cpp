/*
 * Implements a collider that keeps its own points and describes itself as their convex hull.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"

namespace engine {

void MeshCollider::SetMesh(std::vector<Vector3> vertices) {
  points_ = std::move(vertices);
  ShapeChanged();
}

Collider::Shape MeshCollider::shape() const {
  Shape s;
  s.kind = Shape::Kind::ConvexHull;
  s.points = &points_;
  return s;
}

void MeshCollider::FitToPoints(const std::vector<Vector3>& points) {
  // Points already set or read win over the mesh's.
  if (points_.empty()) points_ = points;
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::MeshCollider)
