#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// The convex hull of a point list in the local space (a mesh's vertices). Without points of its
// own it asks the mesh points source (Collider::SetMeshPointsSource) when it joins the world;
// with neither it is a small box.
class MeshCollider : public Collider {
 public:
  const std::vector<Vector3>& points() const { return points_; }
  void SetMesh(std::vector<Vector3> vertices);
  // Always convex here; kept so data written for the usual engine reads.
  bool convex() const { return true; }

  Shape shape() const override;

  template <class T>
  static void Reflect(T& t) {
    Collider::Reflect(t);
    t.Field("convex", &MeshCollider::convex_);
    t.Field("points", &MeshCollider::points_);
  }

 protected:
  void FitToPoints(const std::vector<Vector3>& points) override;

 private:
  std::vector<Vector3> points_;
  bool convex_ = true;
};

}  // namespace engine
