#pragma once
// A sprite in a UI rectangle: stretched (Simple), nine-sliced by the sprite's borders (Sliced)
// or partly drawn (Filled: horizontally, vertically or radially by fillAmount). Without a
// sprite it is a plain rectangle of its colour.
#include "engine/assets/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
  // Radial360 origins; Horizontal uses 0 left / 1 right, Vertical 0 bottom / 1 top, Radial90
  // the corners from bottom-left clockwise, Radial180 the edges as here.
  enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

  Sprite* sprite() const;
  void SetSprite(Sprite* s) { sprite_ = AssetRef<Sprite>(s); }
  Type type() const { return type_; }
  void SetType(Type t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int o) { fillOrigin_ = o; }
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float a) { fillAmount_ = Mathf::Clamp01(a); }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool c) { fillClockwise_ = c; }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool p) { preserveAspect_ = p; }
  float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
  void SetPixelsPerUnitMultiplier(float m) { pixelsPerUnitMultiplier_ = m; }
  // The sprite's size in canvas units.
  void SetNativeSize();

  void Populate(QuadBatch& batch) override;

  static void Reflect(TypeInfo<Image>& t) {
    Graphic::Reflect(t);
    t.Field("sprite", &Image::sprite_);
    t.Field("imageType", &Image::type_);  // "type" names the component in scene files
    t.Field("fillMethod", &Image::fillMethod_);
    t.Field("fillOrigin", &Image::fillOrigin_);
    t.Field("fillAmount", &Image::fillAmount_);
    t.Field("fillClockwise", &Image::fillClockwise_);
    t.Field("preserveAspect", &Image::preserveAspect_);
    t.Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier_);
  }

 private:
  mutable AssetRef<Sprite> sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  float fillAmount_ = 1.0f;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
  float pixelsPerUnitMultiplier_ = 1.0f;
};

}  // namespace engine
