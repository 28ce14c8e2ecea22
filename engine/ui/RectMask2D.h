#pragma once
// Clips everything drawn below its element to the element's rectangle, and keeps presses on
// clipped-away parts from reaching them (a scroll view's viewport). Masks inside masks clip to
// the overlap. Screen-space canvases only; a mask under a rotated parent clips to its bounds.
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class GameObject;

class RectMask2D : public Behaviour {
 public:
  // The clip rectangle in world space (screen pixels under a screen-space canvas).
  Rect worldRect() const;
  // Whether a world point is inside every enabled mask above (or at) the object.
  static bool Visible(const GameObject& go, Vector2 worldPoint);

  static void Reflect(TypeInfo<RectMask2D>&) {}
};

}  // namespace engine
