#include "shop/OnEnableSkinSelect.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "roles/IGameManager.h"
#include "skin/IWardrobe.h"

namespace Tavo::HyperCasualGame::Shop {

void OnEnableSkinSelect::Awake() {
  skinSets.clear();
  for (Character::Skin::SkinSet* set : GetComponentsInChildren<Character::Skin::SkinSet>(true)) skinSets.emplace_back(set);
}

void OnEnableSkinSelect::OnEnable() {
  IGameManager* gm = IGameManager::sSingleton();
  if (!gm) return;
  if (skinGroupType == Shop::SkinGroupType::Default) ChangeSkin(gm->Found<Character::Skin::IWardrobe>()->EquippedSkinType());
  else if (skinGroupType == Shop::SkinGroupType::Cola) ChangeSkin(gm->Found<Character::Skin::IWardrobe>()->EquippedColaSkinType());
}

void OnEnableSkinSelect::ChangeSkin(Character::Skin::SkinType skinType) {
  for (auto& set : skinSets) {
    if (!set) continue;
    set->gameObject().SetActive(false);
    if (set->SkinType() == skinType) set->gameObject().SetActive(true);
  }
}

}  // namespace Tavo::HyperCasualGame::Shop

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Shop::OnEnableSkinSelect)
