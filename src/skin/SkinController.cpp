#include "skin/SkinController.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "roles/IGameManager.h"
#include "helper/CoroutineHelper.h"
#include "skin/SkinDefinition.h"
#include "skin/IWardrobe.h"

namespace Tavo::HyperCasualGame::Character::Skin {

void SkinController::OnEnable() {
  if (changeCR) changeCR->StopCoroutine();
  engine::Ref<SkinController> self(this);
  // Once more a moment after the start, when everything of the stage is in place.
  changeCR = Helper::CoroutineHelper::WaitFor(0.51f, [self] {
    if (self) self->ChangeSkin(false);
  });
}

void SkinController::OnDisable() {
  if (changeCR) changeCR->StopCoroutine();
}

void SkinController::ChangeSkin(bool /*isRewardedSkin*/) {
  IGameManager* gm = IGameManager::sSingleton();
  SkinDefinition* catalogue = gm ? gm->Found<Character::Skin::SkinDefinition>() : nullptr;
  const SkinType type = gm ? gm->Found<Character::Skin::IWardrobe>()->EquippedSkinType() : SkinType::Default;
  const SkinInfo* info = catalogue ? catalogue->GetSkinInfo(type) : nullptr;
  engine::Transform* model = info ? info->Skin() : nullptr;
  // Without a model to show, the player keeps the one it has rather than none.
  if (model && activeSkin) {
    engine::Transform* parent = activeSkin->parent();
    const engine::Vector3 position = activeSkin->position();
    // Hidden now and gone at the end of the frame, so the two never show together.
    activeSkin->gameObject().SetActive(false);
    engine::Object::Destroy(&activeSkin->gameObject());
    engine::GameObject& copy = engine::Object::Instantiate(model->gameObject(), position, model->rotation());
    copy.transform().SetParent(parent, true);
    activeSkin = &copy.transform();
  }
  OnSkinChanged().Invoke(type);
}

void SkinController::RCUpdate(RemoteService::SkinControllerUpdate updatedClass) {
  updatedClass.ApplyTo(*this);
}

}  // namespace Tavo::HyperCasualGame::Character::Skin

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Character::Skin::SkinController)
