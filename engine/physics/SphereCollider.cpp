/*
 * Holds a sphere's local centre and radius and hands them out unscaled as a Shape; the setters
 * announce a change through ShapeChanged, while FitToPoints just writes the fields.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void SphereCollider::SetCenter(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

Collider::Shape SphereCollider::shape() const {
  Shape s;
  s.kind = Shape::Kind::Sphere;
  s.center = center_;
  s.radius = radius_;
  return s;
}

// The list must not be empty, since its first point seeds the bounds.
void SphereCollider::FitToPoints(const std::vector<Vector3>& points) {
  Bounds b(points.front(), Vector3());
  for (const Vector3& p : points) b.Encapsulate(p);
  center_ = b.center;
  radius_ = std::max({b.extents.x, b.extents.y, b.extents.z});
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::SphereCollider)
