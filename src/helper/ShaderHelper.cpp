/*
 * Fetches a renderer's property block, sets one colour in it and writes the block back.
 */
#include "helper/ShaderHelper.h"

namespace Tavo::Helper {

engine::MaterialPropertyBlock ShaderHelper::GetPropertyBlock_InitializeColor(engine::Renderer& rend,
                                                                             const engine::Color& color,
                                                                             std::string_view propertyName) {
  engine::MaterialPropertyBlock block;
  // Starting from the current block keeps the overrides already on the renderer in the one written
  // back.
  rend.GetPropertyBlock(block);
  block.SetColor(propertyName, color);
  rend.SetPropertyBlock(block);
  return block;
}

}  // namespace Tavo::Helper
