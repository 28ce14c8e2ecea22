#pragma once
// The skins of one shop page in button order, or the order in which the progression reward
// unlocks skins.
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/reflect/TypeInfo.h"
#include "skin/SkinType.h"

namespace Tavo::HyperCasualGame::Character::Skin {

class SkinSelect : public engine::ScriptableObject {
 public:
  const std::vector<SkinType>& SkinTypeList() const { return skinTypeList; }
  std::vector<SkinType>& SkinTypeList() { return skinTypeList; }
  static void Reflect(engine::TypeInfo<SkinSelect>& t) { t.Field("skinTypeList", &SkinSelect::skinTypeList); }

 private:
  std::vector<SkinType> skinTypeList;
};

}  // namespace Tavo::HyperCasualGame::Character::Skin
