#include "shop/OnEnableSkinModel.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "roles/IGameManager.h"
#include "shop/ShopHandler.h"
#include "skin/IWardrobe.h"

namespace Tavo::HyperCasualGame::Shop {

void OnEnableSkinModel::ApplyEquippedSkin() {
  IGameManager* gm = IGameManager::sSingleton();
  Shop::ShopHandler* shop = gm ? gm->Found<Shop::ShopHandler>() : nullptr;
  const Character::Skin::SkinDefinition* catalogue = shop ? shop->SkinDefinition() : nullptr;
  const Character::Skin::SkinInfo* info = catalogue ? catalogue->GetSkinInfo(gm->Found<Character::Skin::IWardrobe>()->EquippedSkinType()) : nullptr;
  engine::Transform* model = info ? info->Skin() : nullptr;
  auto* look = model ? model->GetComponentInChildren<engine::MeshRenderer>(true) : nullptr;
  if (!look || !modelRenderer) return;
  modelRenderer->SetMesh(look->mesh());
  modelRenderer->SetSharedMaterial(look->sharedMaterial());
}

}  // namespace Tavo::HyperCasualGame::Shop

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Shop::OnEnableSkinModel)
