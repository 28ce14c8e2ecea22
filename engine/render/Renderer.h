#pragma once
// Base of everything drawn in the world: mesh and sprite renderers, particle systems. A
// renderer draws with its shared material until someone asks for `material()`, which gives it
// a copy of its own (kept for the renderer's life, so that code holding it may hand it back).
#include <memory>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/ColorTarget.h"
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

class Renderer : public Behaviour, public ColorTarget {
 public:
  Renderer();
  ~Renderer() override;

  Material* sharedMaterial() const;
  void SetSharedMaterial(Material* material);
  // The renderer's own copy of its material, made on the first call.
  Material& material();
  // Draws with `material` from now on (the usual engine's `renderer.material = m`).
  void SetMaterial(Material* material) { SetSharedMaterial(material); }
  // Whether the material drawn now is a copy this renderer made.
  bool HasOwnMaterial() const;
  // The materials by index; this engine's renderers have one.
  int materialCount() const { return 1; }
  Material& GetMaterial(int index);

  void SetPropertyBlock(const MaterialPropertyBlock& block);
  void GetPropertyBlock(MaterialPropertyBlock& block) const;
  bool HasPropertyBlock() const { return hasBlock_; }
  const MaterialPropertyBlock& propertyBlock() const { return block_; }

  // World-space box around what is drawn.
  virtual Bounds bounds() const = 0;
  virtual Bounds localBounds() const = 0;

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // The main colour of the material drawn (fades write the renderer's own copy).
  Color GetColor() const override;
  void SetColor(const Color& c) override;

  template <class T>
  static void Reflect(T& t) {
    t.Field("material", &Renderer::material_);
    t.Field("sortingOrder", &Renderer::sortingOrder_);
  }

 protected:
  // The material a subclass draws with when none is set.
  virtual Material& fallbackMaterial() const { return Material::defaultMaterial(); }

 private:
  mutable AssetRef<Material> material_;
  std::vector<std::unique_ptr<Material>> ownMaterials_;
  MaterialPropertyBlock block_;
  bool hasBlock_ = false;
  int sortingOrder_ = 0;
};

// Resolves an asset reference by key through `find` (which knows built-in assets the registry
// does not) once, and keeps the object itself from then on; a key that finds nothing is dropped.
template <class T, class F>
T* ResolveAssetRef(AssetRef<T>& ref, F&& find) {
  if (!ref.key().empty()) ref = AssetRef<T>(find(ref.key()));
  return ref.get();
}

// World box of a local box under a transform matrix.
Bounds TransformBounds(const Bounds& local, const glm::mat4& localToWorld);

}  // namespace engine
