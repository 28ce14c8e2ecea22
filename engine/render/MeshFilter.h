#pragma once
// Which mesh a MeshRenderer on the same object draws. Built-in meshes go by their keys
// ("Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad"); others are mesh assets or meshes
// made in code and set with SetSharedMesh.
#include "engine/assets/Assets.h"
#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  Mesh* sharedMesh() const;
  void SetSharedMesh(Mesh* mesh) { mesh_ = AssetRef<Mesh>(mesh); }
  // The usual engine copies here; this engine's meshes are shared, so this is sharedMesh().
  Mesh* mesh() const { return sharedMesh(); }
  void SetMesh(Mesh* mesh) { SetSharedMesh(mesh); }

  static void Reflect(TypeInfo<MeshFilter>& t) { t.Field("mesh", &MeshFilter::mesh_); }

 private:
  mutable AssetRef<Mesh> mesh_;
};

}  // namespace engine
