#include "goal/RouletteStop.h"

#include "engine/reflect/TypeRegistry.h"

namespace Tavo::HyperCasualGame::Minigame {

void RouletteStop::Initialize(int coins) { currentCoin = coins; }

}  // namespace Tavo::HyperCasualGame::Minigame

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Minigame::RouletteStop)
