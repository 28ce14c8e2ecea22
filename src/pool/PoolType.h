#pragma once
#include <cstdint>

#include "engine/reflect/NamedEnum.h"

namespace Tavo::HyperCasualGame::Pool {

// The kinds of pools. Scene and template data name them; older files give the numbers, and a
// gate picks its effect by arithmetic (Effect_GetGold + 1 for division): never renumber them.
#define DIDOZI_POOL_TYPES(E)                                                                     \
  E(None, 0) E(UI_Score, 1) E(UI_Coin, 2) E(Effect_Hit, 1000) E(Effect_GetGold, 1001)            \
  E(Effect_Skull, 1002) E(Spawnable_Coin, 2000) E(Spawnable_EndCoin, 2001)                       \
  E(Spawnable_HitDropCoin, 2002) E(Spawnable_GoldCoin, 2003)
ENGINE_NAMED_ENUM(PoolType, std::int32_t, DIDOZI_POOL_TYPES)

}  // namespace Tavo::HyperCasualGame::Pool
