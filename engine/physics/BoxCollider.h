/*
 * Declares a collider whose shape is a box given by a centre and a full size, both exposed as
 * reflected fields.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c);
  // Full size along the local axes.
  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& s);

  Shape shape() const override;

  template <class T>
  static void Reflect(T& t) {
    // Base fields go first, so isTrigger and friction are reflected too.
    Collider::Reflect(t);
    t.Field("center", &BoxCollider::center_);
    t.Field("size", &BoxCollider::size_);
  }

 protected:
  void FitToPoints(const std::vector<Vector3>& points) override;

 private:
  Vector3 center_;
  Vector3 size_{1, 1, 1};
};

}  // namespace engine
