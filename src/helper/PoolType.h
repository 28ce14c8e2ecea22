#pragma once
#include <cstdint>

namespace Tavo::HyperCasualGame::Pool {

// The kinds of pools. The values are stored in scene and template data and chosen by
// arithmetic (a gate picks Effect_GetGold + 1 for division): never renumber them.
enum class PoolType : std::int32_t {
  None = 0,
  UI_Score = 1,
  UI_Coin = 2,
  Effect_Hit = 1000,
  Effect_GetGold = 1001,
  Effect_Skull = 1002,
  Spawnable_Coin = 2000,
  Spawnable_EndCoin = 2001,
  Spawnable_HitDropCoin = 2002,
  Spawnable_GoldCoin = 2003,
};

}  // namespace Tavo::HyperCasualGame::Pool
