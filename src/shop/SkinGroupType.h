#pragma once
// The skin groups: one shop page each, and the progression reward's unlock order: Default
// (didozi skins bought with gold), Reward (didozi skins unlocked by a rewarded ad), Cola (bottle
// skins bought with gold), RewardCola (bottle skins unlocked by a rewarded ad), Unlock (the
// order in which the progression reward unlocks skins).
#include <cstdint>

#include "engine/reflect/NamedEnum.h"

namespace Tavo::HyperCasualGame::Shop {

#define DIDOZI_SKIN_GROUP_TYPES(E) E(Default, 0) E(Reward, 1) E(Cola, 2) E(RewardCola, 3) E(Unlock, 500)
ENGINE_NAMED_ENUM(SkinGroupType, std::int32_t, DIDOZI_SKIN_GROUP_TYPES)

}  // namespace Tavo::HyperCasualGame::Shop
