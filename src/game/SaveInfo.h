#pragma once
#include "skin/SkinType.h"

namespace Tavo::HyperCasualGame {

// The progress read from the store, handed to the game manager.
class SaveInfo {
 public:
  // Stage and Gold are both int and the two skin pairs share their types, so swapped arguments
  // still compile.
  SaveInfo(int Stage, int Gold, bool IsEquipRewardedSkin, Character::Skin::SkinType SkinType, bool IsEquipColaRewardedSkin,
           Character::Skin::SkinType ColaSkinType)
      : stage(Stage),
        gold(Gold),
        isEquipRewardedSkin(IsEquipRewardedSkin),
        skinType(SkinType),
        isEquipColaRewardedSkin(IsEquipColaRewardedSkin),
        colaSkinType(ColaSkinType) {}

  int Stage() const { return stage; }
  int Gold() const { return gold; }
  bool IsEquipRewardedSkin() const { return isEquipRewardedSkin; }
  // The return type is fully qualified because inside the class the plain name SkinType means this
  // getter.
  Character::Skin::SkinType SkinType() const { return skinType; }
  bool IsEquipColaRewardedSkin() const { return isEquipColaRewardedSkin; }
  Character::Skin::SkinType ColaSkinType() const { return colaSkinType; }

 private:
  int stage;
  int gold;
  bool isEquipRewardedSkin;
  Character::Skin::SkinType skinType;
  bool isEquipColaRewardedSkin;
  Character::Skin::SkinType colaSkinType;
};

}  // namespace Tavo::HyperCasualGame
