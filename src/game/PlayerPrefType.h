#pragma once
// The store keys of the player's progress: each member's name is its key.
#include <cstdint>
#include <string_view>

namespace Tavo::HyperCasualGame {

enum class PlayerPrefType : std::int32_t {
  Stage = 0,
  Gold = 1,
  EquippedSkin = 2,
  EquippedSkinType = 3,
  EquippedColaSkinType = 4,
  IsEquipRewardedSkin = 1000,
  IsEquipColaRewardedSkin = 1001,
  ProgressionRewardSkinIndex = 2000,
  ProgressionRewardSkinValue = 2001,
};

// The text, not the enum number, reaches the store, so changing a string here makes values saved
// under the old one unreachable.
constexpr std::string_view ToString(PlayerPrefType type) {
  switch (type) {
    case PlayerPrefType::Stage: return "Stage";
    case PlayerPrefType::Gold: return "Gold";
    case PlayerPrefType::EquippedSkin: return "EquippedSkin";
    case PlayerPrefType::EquippedSkinType: return "EquippedSkinType";
    case PlayerPrefType::EquippedColaSkinType: return "EquippedColaSkinType";
    case PlayerPrefType::IsEquipRewardedSkin: return "IsEquipRewardedSkin";
    case PlayerPrefType::IsEquipColaRewardedSkin: return "IsEquipColaRewardedSkin";
    case PlayerPrefType::ProgressionRewardSkinIndex: return "ProgressionRewardSkinIndex";
    case PlayerPrefType::ProgressionRewardSkinValue: return "ProgressionRewardSkinValue";
  }
  return "";
}

}  // namespace Tavo::HyperCasualGame
