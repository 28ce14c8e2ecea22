#include "shop/SkinSortAwake.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "skin/SkinDefinition.h"
#include "skin/SkinSet.h"

namespace Tavo::HyperCasualGame::Shop {

void SkinSortAwake::SetAsLastSibling(const std::vector<Character::Skin::SkinSet*>& skinSets, const Character::Skin::SkinDefinition& skinDefinition) {
  for (const Character::Skin::SkinInfo& info : skinDefinition.SkinInfoList())
    for (Character::Skin::SkinSet* set : skinSets)
      if (set && set->SkinType() == info.SkinType()) {
        set->transform().SetAsLastSibling();
        break;
      }
}

}  // namespace Tavo::HyperCasualGame::Shop

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Shop::SkinSortAwake)
