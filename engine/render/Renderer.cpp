#include "engine/render/Renderer.h"

#include <algorithm>

#include <glm/mat4x4.hpp>


namespace engine {

Renderer::Renderer() = default;

Renderer::~Renderer() = default;

Material* Renderer::sharedMaterial() const {
  Material* m = ResolveAssetRef(material_, [](const std::string& key) { return Material::Find(key); });
  return m ? m : &fallbackMaterial();
}

void Renderer::SetSharedMaterial(Material* material) { material_ = AssetRef<Material>(material); }

bool Renderer::HasOwnMaterial() const {
  Material* current = sharedMaterial();
  for (auto& m : ownMaterials_)
    if (m.get() == current) return current != nullptr;
  return false;
}

// Copies once, then returns that copy until SetSharedMaterial points elsewhere. Owning copies by
// pointer keeps their addresses valid as the vector grows.
Material& Renderer::material() {
  Material* current = sharedMaterial();
  for (auto& m : ownMaterials_)
    if (m.get() == current) return *current;
  ownMaterials_.push_back(std::make_unique<Material>(*current));
  Material& copy = *ownMaterials_.back();
  material_ = AssetRef<Material>(&copy);
  return copy;
}

Material& Renderer::GetMaterial(int) { return material(); }

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
  block_ = block;
  // Setting an empty block switches the override off.
  hasBlock_ = !block.isEmpty();
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }

Color Renderer::GetColor() const { return sharedMaterial()->color(); }

void Renderer::SetColor(const Color& c) { material().SetColor(c); }

Bounds TransformBounds(const Bounds& local, const glm::mat4& m) {
  // Arvo's method: the world extents are the local extents through the absolute matrix.
  glm::vec3 c = glm::vec3(m * glm::vec4(local.center.x, local.center.y, local.center.z, 1.0f));
  // glm indexes by column, so m[j][i] is row i. A quarter turn about z takes extents (2, 1, 1) to
  // (1, 2, 1); without abs, negative terms would shrink the box.
  glm::vec3 e(0.0f);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * local.extents[j];
  Bounds b;
  b.center = Vector3(c.x, c.y, c.z);
  b.extents = Vector3(e.x, e.y, e.z);
  return b;
}

}  // namespace engine
