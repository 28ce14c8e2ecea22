#pragma once
// The game's layers, named once: the accessors every contact check uses (PlayerLayer() ...),
// the names scene files and templates give layers and layer masks by (["Player","Minion"]),
// and the table the content tools read.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

#define DIDOZI_LAYERS(E) \
  E(UI, 5) E(Pickupable, 10) E(Player, 12) E(Terrain, 14) E(Trigger, 15) E(ColaFunnel, 16) E(Minion, 19)

namespace Tavo::HyperCasualGame {

class LayerHandler : public engine::MonoBehaviour {
 public:
#define DIDOZI_LAYER_ACCESSOR(name, layer) \
  static constexpr int name##Layer() { return layer; }
  DIDOZI_LAYERS(DIDOZI_LAYER_ACCESSOR)
#undef DIDOZI_LAYER_ACCESSOR

  static void Reflect(engine::TypeInfo<LayerHandler>&) {}
};

}  // namespace Tavo::HyperCasualGame
