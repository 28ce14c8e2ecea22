#pragma once
// A rectangle of a texture with a pivot and nine-slice borders. PNG files under content/ load
// as sprites that own their texture; the code-drawn shapes (rounded rectangles, circles,
// icons) share one atlas (SpriteAtlas).
#include <memory>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Sprite : public Object {
 public:
  Sprite() = default;
  ~Sprite() override;

  // A sprite over `rect` (pixels, bottom-left origin) of a texture that someone else owns.
  static std::unique_ptr<Sprite> Create(Texture2D& texture, const Rect& rect, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f, Vector4 border = {});
  // A sprite over the whole of a texture it owns (PNG assets).
  static std::unique_ptr<Sprite> CreateOwning(std::unique_ptr<Texture2D> texture, float pixelsPerUnit = 100.0f);

  Texture2D* texture() const { return owned_ ? owned_.get() : texture_.get(); }
  const Rect& rect() const { return rect_; }
  // The rectangle in texture coordinates (0..1).
  Rect uvRect() const;
  // Pivot, normalised (0,0 bottom-left .. 1,1 top-right).
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Nine-slice borders in pixels: left, bottom, right, top.
  const Vector4& border() const { return border_; }
  // Size in world units (pixels / pixelsPerUnit).
  Vector2 worldSize() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

  // A code-drawn sprite (SpriteAtlas keys) or a sprite asset.
  static Sprite* Find(std::string_view key);

 private:
  std::unique_ptr<Texture2D> owned_;
  Ref<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100.0f;
  Vector4 border_;
};

}  // namespace engine
