#include "stage/OnTagContactEvent.h"

#include "character/PlayerController.h"
#include "engine/core/GameObject.h"
#include "roles/IGameManager.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Stage::OnTagContactEvent)

namespace Tavo::HyperCasualGame::Stage {

void OnTagContactEvent::Contact(engine::GameObject& go) {
  if (!PassesFilter(go, onHitTagName, onHitLayerMask)) return;
  IGameManager* gm = IGameManager::sSingleton();
  if (!gm || !gm->Found<Character::PlayerController>()) return;
  // The pickup is this handler's own object: a minion that touches it collects it and stays.
  gm->Found<Character::PlayerController>()->GetPickupable(&transform());
}

}  // namespace Tavo::HyperCasualGame::Stage
