/*
 * Computes a mask's clip rectangle in world space and checks a point against the masks on an
 * object and its ancestors.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Rect RectMask2D::worldRect() const {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return {};
  Vector3 c[4];
  rt->GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  // A rotated element's corners may come in any order of x and y, so the extremes of all four form
  // the bounds.
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool RectMask2D::Visible(const GameObject& go, Vector2 p) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    if (auto* m = t->GetComponent<RectMask2D>(); m && m->enabled() && !m->worldRect().Contains(p)) return false;
  return true;
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::RectMask2D)
