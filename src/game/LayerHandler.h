#pragma once
// The layer numbers every contact check uses; the scene's layers are set up with these.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame {

class LayerHandler : public engine::MonoBehaviour {
 public:
  static constexpr int UILayer() { return 5; }
  static constexpr int PickupableLayer() { return 10; }
  static constexpr int PlayerLayer() { return 12; }
  static constexpr int TerrainLayer() { return 14; }
  static constexpr int TriggerLayer() { return 15; }
  static constexpr int ColaFunnelLayer() { return 16; }
  static constexpr int MinionLayer() { return 19; }

  static void Reflect(engine::TypeInfo<LayerHandler>&) {}
};

}  // namespace Tavo::HyperCasualGame
