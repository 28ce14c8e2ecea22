#pragma once
// The skins of one shop page in button order, or the order in which the progression reward
// unlocks skins.
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/reflect/TypeInfo.h"
#include "skin/SkinType.h"

namespace Tavo::HyperCasualGame::Shop {

class SkinSelect : public engine::ScriptableObject {
 public:
  const std::vector<Character::Skin::SkinType>& SkinTypeList() const { return skinTypeList; }
  std::vector<Character::Skin::SkinType>& SkinTypeList() { return skinTypeList; }
  static void Reflect(engine::TypeInfo<SkinSelect>& t) { t.Field("skinTypeList", &SkinSelect::skinTypeList); }

 private:
  std::vector<Character::Skin::SkinType> skinTypeList;
};

}  // namespace Tavo::HyperCasualGame::Shop
