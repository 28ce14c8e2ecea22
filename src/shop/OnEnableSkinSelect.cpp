#include "shop/OnEnableSkinSelect.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "roles/IGameManager.h"
#include "skin/IWardrobe.h"

namespace Tavo::HyperCasualGame::Character::Skin {

void OnEnableSkinSelect::Awake() {
  skinSets.clear();
  for (SkinSet* set : GetComponentsInChildren<SkinSet>(true)) skinSets.emplace_back(set);
}

void OnEnableSkinSelect::OnEnable() {
  IGameManager* gm = IGameManager::sSingleton();
  if (!gm) return;
  if (skinGroupType == Skin::SkinGroupType::Default) ChangeSkin(gm->Found<Character::Skin::IWardrobe>()->EquippedSkinType());
  else if (skinGroupType == Skin::SkinGroupType::Cola) ChangeSkin(gm->Found<Character::Skin::IWardrobe>()->EquippedColaSkinType());
}

void OnEnableSkinSelect::ChangeSkin(Skin::SkinType skinType) {
  for (auto& set : skinSets) {
    if (!set) continue;
    set->gameObject().SetActive(false);
    if (set->SkinType() == skinType) set->gameObject().SetActive(true);
  }
}

}  // namespace Tavo::HyperCasualGame::Character::Skin

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Character::Skin::OnEnableSkinSelect)
