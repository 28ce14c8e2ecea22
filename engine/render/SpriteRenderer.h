#pragma once
// A sprite drawn as a quad in the world: its size is the sprite's pixels over its pixels per
// unit, placed by its pivot, tinted by `color`. Drawn with the transparent geometry, ordered by
// sortingOrder, then back to front.
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  ~SpriteRenderer() override;
  Sprite* sprite() const;
  void SetSprite(Sprite* s) { sprite_ = AssetRef<Sprite>(s); }
  const Color& color() const { return color_; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool f) { flipX_ = f; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool f) { flipY_ = f; }

  // Fades drive the sprite's colour, not its material.
  Color GetColor() const override { return color_; }
  void SetColor(const Color& c) override { color_ = c; }

  Bounds bounds() const override;
  Bounds localBounds() const override;
  // Enabled, it joins the renderer's list of sprite renderers (RenderRegistry).
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeInfo<SpriteRenderer>& t) {
    Renderer::Reflect(t);
    t.Field("sprite", &SpriteRenderer::sprite_);
    t.Field("color", &SpriteRenderer::color_);
    t.Field("flipX", &SpriteRenderer::flipX_);
    t.Field("flipY", &SpriteRenderer::flipY_);
  }

 protected:
  Material& fallbackMaterial() const override;

 private:
  mutable AssetRef<Sprite> sprite_;
  Color color_ = Color::white;
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace engine
