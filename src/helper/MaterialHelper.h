#pragma once
#include "engine/render/MeshRenderer.h"

namespace Tavo::Helper {

class MaterialHelper {
 public:
  MaterialHelper() = delete;
  // Switches the renderer's own material to alpha-blended drawing, so that it can fade.
  static void ChangeModeToFade(engine::MeshRenderer& meshRenderer);
};

}  // namespace Tavo::Helper
