/*
 * Implements the capsule collider, including a fit that picks the axis from the points' bounds.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int d) {
  // Keeps the value usable as an axis index: 5 becomes 2, -1 becomes 0.
  direction_ = std::clamp(d, 0, 2);
  ShapeChanged();
}

Collider::Shape CapsuleCollider::shape() const {
  Shape s;
  s.kind = Shape::Kind::Capsule;
  s.center = center_;
  s.radius = radius_;
  s.height = height_;
  s.direction = direction_;
  return s;
}

void CapsuleCollider::FitToPoints(const std::vector<Vector3>& points) {
  Bounds b(points.front(), Vector3());
  for (const Vector3& p : points) b.Encapsulate(p);
  center_ = b.center;
  Vector3 size = b.size();
  // The longest side becomes the axis; y wins ties, then x. A size of (1, 3, 2) gives direction 1,
  // height 3 and radius 1, half the wider remaining side.
  direction_ = size.y >= size.x && size.y >= size.z ? 1 : (size.x >= size.z ? 0 : 2);
  height_ = size[direction_];
  float r = 0;
  for (int i = 0; i < 3; ++i)
    if (i != direction_) r = std::max(r, size[i] * 0.5f);
  radius_ = r;
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::CapsuleCollider)
