#pragma once
// The skin catalogue: every skin once, in the catalogue's own order.
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/reflect/TypeInfo.h"
#include "skin/SkinInfo.h"

namespace Tavo::HyperCasualGame::Character::Skin {

class SkinDefinition : public engine::ScriptableObject {
 public:
  const std::vector<Skin::SkinInfo>& SkinInfoList() const { return skinInfoList; }
  std::vector<Skin::SkinInfo>& SkinInfoList() { return skinInfoList; }

  // The first entry of that type, or null.
  SkinInfo* GetSkinInfo(Skin::SkinType skinType);
  const SkinInfo* GetSkinInfo(Skin::SkinType skinType) const;

  static void Reflect(engine::TypeInfo<SkinDefinition>& t) { t.Field("skinInfoList", &SkinDefinition::skinInfoList); }

 private:
  std::vector<Skin::SkinInfo> skinInfoList;
};

}  // namespace Tavo::HyperCasualGame::Character::Skin
