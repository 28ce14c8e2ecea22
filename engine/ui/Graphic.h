#pragma once
// Base of drawn UI elements (images, text labels): a colour, whether it catches pointer
// raycasts, and a tint that buttons use for their pressed and disabled looks. A graphic draws
// in its RectTransform's rectangle, in hierarchy order within its canvas.
#include "engine/core/ColorTarget.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class Canvas;
class RectTransform;
struct QuadBatch;

class Graphic : public Behaviour, public ColorTarget {
 public:
  const Color& color() const { return color_; }
  Color GetColor() const override { return color_; }
  void SetColor(const Color& c) override { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v) { raycastTarget_ = v; }

  // The element's rectangle (null for a world-space label placed without one).
  RectTransform* rectTransform() const;
  // The canvas the graphic is drawn on; null for world-space text outside any canvas.
  Canvas* canvas() const;

  // The button transitions' colour, multiplied into the drawn colour (the usual engine's
  // CrossFadeColor; this engine switches at once).
  const Color& tint() const { return tint_; }
  void CrossFadeColor(const Color& target, float duration = 0.0f, bool ignoreTimeScale = true, bool useAlpha = true);

  // Appends the graphic's geometry in world space.
  virtual void Populate(QuadBatch& batch) = 0;

  template <class T>
  static void Reflect(T& t) {
    t.Field("color", &Graphic::color_);
    t.Field("raycastTarget", &Graphic::raycastTarget_);
  }

 protected:
  Color drawColor() const { return color_ * tint_; }

 private:
  Color color_ = Color::white;
  Color tint_ = Color::white;
  bool raycastTarget_ = true;
};

}  // namespace engine
