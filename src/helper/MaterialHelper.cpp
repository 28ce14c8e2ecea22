/*
 * Rewrites a material's blend, depth and keyword settings so that its alpha shows.
 */
#include "helper/MaterialHelper.h"

#include "engine/render/Material.h"

namespace Tavo::Helper {

void MaterialHelper::ChangeModeToFade(engine::MeshRenderer& meshRenderer) {
  engine::Material& material = meshRenderer.material();
  material.SetFloat("_Mode", 2.0f);
  material.SetInt("_SrcBlend", static_cast<int>(engine::BlendMode::SrcAlpha));
  // Source alpha weighs the mesh and the rest weighs what is behind: at alpha 0.25 the mesh gives
  // a quarter of the colour.
  material.SetInt("_DstBlend", static_cast<int>(engine::BlendMode::OneMinusSrcAlpha));
  material.SetInt("_ZWrite", 0);
  material.DisableKeyword("_ALPHATEST_ON");
  material.EnableKeyword("_ALPHABLEND_ON");
  material.DisableKeyword("_ALPHAPREMULTIPLY_ON");
  material.SetRenderQueue(3000);
}

}  // namespace Tavo::Helper
