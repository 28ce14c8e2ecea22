#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

SpriteRenderer::~SpriteRenderer() { RenderRegistry::Remove(RenderRegistry::spriteRenderers(), this); }
void SpriteRenderer::OnEnable() { RenderRegistry::Add(RenderRegistry::spriteRenderers(), this); }
void SpriteRenderer::OnDisable() { RenderRegistry::Remove(RenderRegistry::spriteRenderers(), this); }

Sprite* SpriteRenderer::sprite() const {
  return ResolveAssetRef(sprite_, [](const std::string& key) { return Sprite::Find(key); });
}

Material& SpriteRenderer::fallbackMaterial() const { return *Material::Find("Sprites-Default"); }

Bounds SpriteRenderer::localBounds() const {
  Sprite* s = sprite();
  if (!s) return Bounds();
  Vector2 size = s->worldSize();
  Vector2 p = s->pivot();
  // The pivot sits at the local origin, so the box centre moves the other way: size 2 by 1 with
  // pivot (0, 0) centres at (1, 0.5).
  return Bounds(Vector3((0.5f - p.x) * size.x, (0.5f - p.y) * size.y, 0), Vector3(size.x, size.y, 0));
}

Bounds SpriteRenderer::bounds() const { return TransformBounds(localBounds(), transform().localToWorldMatrix()); }

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::SpriteRenderer)
