#pragma once
// Something with a colour that fades and animations can drive without knowing its kind:
// UI images and labels, sprite renderers, mesh renderers (their own material's main colour).
#include "engine/math/Color.h"

namespace engine {

class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(const Color& c) = 0;
};

}  // namespace engine
