#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// height is end to end, caps included (never less than two radii); direction 0 = x, 1 = y,
// 2 = z in the local space.
class CapsuleCollider : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c);
  float radius() const { return radius_; }
  void SetRadius(float r);
  float height() const { return height_; }
  void SetHeight(float h);
  int direction() const { return direction_; }
  void SetDirection(int d);

  Shape shape() const override;

  template <class T>
  static void Reflect(T& t) {
    Collider::Reflect(t);
    t.Field("center", &CapsuleCollider::center_);
    t.Field("radius", &CapsuleCollider::radius_);
    t.Field("height", &CapsuleCollider::height_);
    t.Field("direction", &CapsuleCollider::direction_);
  }

 protected:
  void FitToPoints(const std::vector<Vector3>& points) override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
