#include "stage/OnTagContactSpeedBoost.h"

#include "character/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "roles/IGameManager.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Stage::OnTagContactSpeedBoost)

namespace Tavo::HyperCasualGame::Stage {

void OnTagContactSpeedBoost::Contact(engine::GameObject& go) {
  if (!PassesFilter(go, onHitTagName, onHitLayerMask)) return;
  IGameManager* gm = IGameManager::sSingleton();
  if (!gm || !gm->Found<Character::PlayerController>()) return;
  gm->Found<Character::PlayerController>()->SpeedBoost(boostDirection, force);
  if (isDisappearAfterContact && thisParent) thisParent->gameObject().SetActive(false);
}

}  // namespace Tavo::HyperCasualGame::Stage
