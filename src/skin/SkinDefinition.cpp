#include "skin/SkinDefinition.h"

#include "engine/reflect/TypeRegistry.h"

namespace Tavo::HyperCasualGame::Character::Skin {

SkinInfo* SkinDefinition::GetSkinInfo(Skin::SkinType skinType) {
  for (auto& info : skinInfoList)
    if (info.SkinType() == skinType) return &info;
  return nullptr;
}

const SkinInfo* SkinDefinition::GetSkinInfo(Skin::SkinType skinType) const {
  return const_cast<SkinDefinition*>(this)->GetSkinInfo(skinType);
}

}  // namespace Tavo::HyperCasualGame::Character::Skin

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Character::Skin::SkinDefinition)
