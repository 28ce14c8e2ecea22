#pragma once
// On an object that carries one look per skin (the goal's bottle, the stage's gold coins): each
// time it is switched on, only the looks of the equipped skin of its group show.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "shop/SkinGroupType.h"
#include "skin/SkinSet.h"

namespace Tavo::HyperCasualGame::Shop {

class OnEnableSkinSelect : public engine::MonoBehaviour {
 public:
  Shop::SkinGroupType SkinGroupType() const { return skinGroupType; }
  // Shows every look of `skinType` and hides the others; none matching hides them all.
  void ChangeSkin(Character::Skin::SkinType skinType);

  static void Reflect(engine::TypeInfo<OnEnableSkinSelect>& t) {
    t.Field("skinGroupType", &OnEnableSkinSelect::skinGroupType);
  }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  Shop::SkinGroupType skinGroupType = Shop::SkinGroupType::Default;
  std::vector<engine::Ref<Character::Skin::SkinSet>> skinSets;
};

}  // namespace Tavo::HyperCasualGame::Shop
