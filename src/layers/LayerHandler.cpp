#include "layers/LayerHandler.h"

#include "engine/core/LayerMask.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

// The names are known before any scene or template file is read.
const bool layersNamed = [] {
#define DIDOZI_NAME_LAYER(name, layer) engine::LayerMask::SetLayerName(layer, #name);
  DIDOZI_LAYERS(DIDOZI_NAME_LAYER)
#undef DIDOZI_NAME_LAYER
  return true;
}();

}  // namespace

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::LayerHandler)
