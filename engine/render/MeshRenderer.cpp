#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

Mesh* MeshFilter::sharedMesh() const {
  return ResolveAssetRef(mesh_, [](const std::string& key) { return Mesh::Find(key); });
}

MeshRenderer::~MeshRenderer() { RenderRegistry::Remove(RenderRegistry::meshRenderers(), this); }
void MeshRenderer::OnEnable() { RenderRegistry::Add(RenderRegistry::meshRenderers(), this); }
void MeshRenderer::OnDisable() { RenderRegistry::Remove(RenderRegistry::meshRenderers(), this); }

Mesh* MeshRenderer::mesh() const {
  if (Mesh* own = ResolveAssetRef(mesh_, [](const std::string& key) { return Mesh::Find(key); })) return own;
  if (auto* filter = GetComponent<MeshFilter>()) return filter->sharedMesh();
  return nullptr;
}

// With no mesh this is a default Bounds, which bounds() still passes through the object's matrix.
Bounds MeshRenderer::localBounds() const {
  Mesh* m = mesh();
  return m ? m->bounds() : Bounds();
}

Bounds MeshRenderer::bounds() const {
  Bounds local = localBounds();
  Bounds b = TransformBounds(local, transform().localToWorldMatrix());
  return b;
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::MeshFilter)
ENGINE_REGISTER_TYPE(engine::MeshRenderer)
