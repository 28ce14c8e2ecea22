#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A non-uniformly scaled sphere stays a sphere, scaled by the largest axis.
class SphereCollider : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c);
  float radius() const { return radius_; }
  void SetRadius(float r);

  Shape shape() const override;

  template <class T>
  static void Reflect(T& t) {
    Collider::Reflect(t);
    t.Field("center", &SphereCollider::center_);
    t.Field("radius", &SphereCollider::radius_);
  }

 protected:
  void FitToPoints(const std::vector<Vector3>& points) override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

}  // namespace engine
