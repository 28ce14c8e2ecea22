/*
 * Builds sprites in two ways, over a borrowed texture or over one they own, and looks them up by
 * key. After creation, texture() hides the difference, preferring the owned one.
 */
#include "engine/render/Sprite.h"

#include "engine/assets/Assets.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

Sprite::~Sprite() = default;

std::unique_ptr<Sprite> Sprite::Create(Texture2D& texture, const Rect& rect, Vector2 pivot, float pixelsPerUnit,
                                       Vector4 border) {
  auto s = std::make_unique<Sprite>();
  s->texture_ = &texture;
  s->rect_ = rect;
  s->pivot_ = pivot;
  // worldSize() divides by this, so zero or a negative value falls back to 100.
  s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  s->border_ = border;
  return s;
}

std::unique_ptr<Sprite> Sprite::CreateOwning(std::unique_ptr<Texture2D> texture, float pixelsPerUnit) {
  auto s = std::make_unique<Sprite>();
  // The size is read before the move below empties `texture`, which must not be null.
  s->rect_ = Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  s->pixelsPerUnit_ = pixelsPerUnit;
  s->owned_ = std::move(texture);
  return s;
}

Rect Sprite::uvRect() const {
  Texture2D* t = texture();
  if (!t || t->width() == 0 || t->height() == 0) return Rect(0, 0, 1, 1);
  float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
  // A 128-pixel cell at x = 256 in a 1024-wide texture gives x 0.25, width 0.125.
  return Rect(rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h);
}

Sprite* Sprite::Find(std::string_view key) {
  if (key.empty()) return nullptr;
  // Atlas shapes win over assets with the same key.
  if (Sprite* s = SpriteAtlas::Builtin().Get(key)) return s;
  return Assets::Load<Sprite>(key);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Sprite)
