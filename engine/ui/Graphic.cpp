/*
 * Finds a graphic's rectangle and outermost canvas, and stores the tint that drawColor multiplies
 * in.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
  Canvas* c = GetComponentInParent<Canvas>();
  return c ? &c->rootCanvas() : nullptr;
}

void Graphic::CrossFadeColor(const Color& target, float, bool, bool useAlpha) {
  // Without useAlpha the current tint's alpha stays.
  tint_ = useAlpha ? target : Color(target.r, target.g, target.b, tint_.a);
}

}  // namespace engine
