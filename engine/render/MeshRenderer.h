#pragma once
// Draws a mesh with its material, lit by the scene's directional light. The mesh comes from a
// MeshFilter on the same object, or from the renderer's own "mesh" field, which scene files
// may set directly: {"type": "MeshRenderer", "mesh": "Sphere", "material": "DidoziWhite"}.
// Renderers that share mesh and material are drawn together in one instanced draw.
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  ~MeshRenderer() override;
  // The mesh drawn: the renderer's own when set, else its MeshFilter's.
  Mesh* mesh() const;
  void SetMesh(Mesh* mesh) { mesh_ = AssetRef<Mesh>(mesh); }

  Bounds bounds() const override;
  Bounds localBounds() const override;
  // Enabled, it joins the renderer's list of mesh renderers (RenderRegistry).
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeInfo<MeshRenderer>& t) {
    Renderer::Reflect(t);
    t.Field("mesh", &MeshRenderer::mesh_);
  }

 private:
  mutable AssetRef<Mesh> mesh_;
};

}  // namespace engine
