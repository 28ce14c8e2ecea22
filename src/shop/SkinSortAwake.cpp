#include "shop/SkinSortAwake.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "skin/SkinDefinition.h"
#include "skin/SkinSet.h"

namespace Tavo::HyperCasualGame::Character::Skin {

void SkinSortAwake::SetAsLastSibling(const std::vector<SkinSet*>& skinSets, const SkinDefinition& skinDefinition) {
  for (const SkinInfo& info : skinDefinition.SkinInfoList())
    for (SkinSet* set : skinSets)
      if (set && set->SkinType() == info.SkinType()) {
        set->transform().SetAsLastSibling();
        break;
      }
}

}  // namespace Tavo::HyperCasualGame::Character::Skin

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Character::Skin::SkinSortAwake)
