#pragma once
// The skin groups: one shop page each, and the progression reward's unlock order.
#include <cstdint>

namespace Tavo::HyperCasualGame::Character::Skin {

enum class SkinGroupType : std::int32_t {
  Default = 0,     // didozi skins bought with gold
  Reward = 1,      // didozi skins unlocked by a rewarded ad
  Cola = 2,        // bottle skins bought with gold
  RewardCola = 3,  // bottle skins unlocked by a rewarded ad
  Unlock = 500,    // the order in which the progression reward unlocks skins
};

}  // namespace Tavo::HyperCasualGame::Character::Skin
