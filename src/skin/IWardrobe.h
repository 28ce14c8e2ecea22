#pragma once
// The skins the player wears and owns, as the shop, the goal's bottle and the skin controller
// ask for them. GameManager is its one implementation (it saves them with the rest of the
// progress); reach it as IGameManager::sSingleton()->Found<IWardrobe>().
#include <map>

#include "skin/SkinType.h"

namespace Tavo::HyperCasualGame::Character::Skin {

class IWardrobe {
 public:
  virtual ~IWardrobe() = default;

  virtual bool IsEquipRewardedSkin() const = 0;
  virtual SkinType EquippedSkinType() const = 0;
  virtual bool IsEquipColaRewardedSkin() const = 0;
  virtual SkinType EquippedColaSkinType() const = 0;
  virtual void EquipSkin(SkinType skinType, bool isRewardedSkin, bool isWearSkinNow) = 0;
  virtual void EquipColaSkin(SkinType skinType, bool isColaRewardedSkin, bool isWearSkinNow) = 0;
  virtual void SaveBoughtSkin(SkinType skinType) = 0;
  virtual const std::map<SkinType, bool>& LoadBoughtSkins() = 0;
};

}  // namespace Tavo::HyperCasualGame::Character::Skin
