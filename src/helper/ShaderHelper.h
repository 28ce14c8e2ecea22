#pragma once
#include <string_view>

#include "engine/math/Color.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"

namespace Tavo::Helper {

class ShaderHelper {
 public:
  ShaderHelper() = delete;
  // The renderer's current overrides with the named colour set to `color`, applied to the
  // renderer and handed back for further changes.
  static engine::MaterialPropertyBlock GetPropertyBlock_InitializeColor(engine::Renderer& rend, const engine::Color& color,
                                                                        std::string_view propertyName = "_Color");
};

}  // namespace Tavo::Helper
