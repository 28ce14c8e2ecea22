/*
 * Implements the box collider, whose setters store a field and then report the shape change.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
  size_ = s;
  ShapeChanged();
}

Collider::Shape BoxCollider::shape() const {
  Shape s;
  s.kind = Shape::Kind::Box;
  s.center = center_;
  s.size = size_;
  return s;
}

void BoxCollider::FitToPoints(const std::vector<Vector3>& points) {
  // points must not be empty. The box starts at zero size on the first point, not at the origin.
  Bounds b(points.front(), Vector3());
  for (const Vector3& p : points) b.Encapsulate(p);
  center_ = b.center;
  size_ = b.size();
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::BoxCollider)
