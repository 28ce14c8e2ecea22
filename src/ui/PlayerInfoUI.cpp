#include "ui/PlayerInfoUI.h"

#include <cstdio>

#include "character/PlayerCollision.h"
#include "character/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "roles/IGameManager.h"

namespace Tavo::HyperCasualGame::UI {

void PlayerInfoUI::Start() {
  tmp = GetComponent<engine::TextLabel>();
  playerController = engine::GameObject::FindObjectOfType<Character::PlayerController>();
  playerCollision = engine::GameObject::FindObjectOfType<Character::PlayerCollision>();
}

void PlayerInfoUI::LateUpdate() {
  IGameManager* gm = IGameManager::sSingleton();
  if (!tmp || !playerController || !gm || gm->GameState() != GameState::Playing) return;
  char text[48];
  std::snprintf(text, sizeof text, "Coin: : %.2f", static_cast<double>(playerController->DidoziCollected()));
  // The label is touched only when the rounded text differs: 3.001 and 3.004 both read 3.00, so
  // the second sets nothing.
  if (tmp->text() != text) tmp->SetText(text);
}

}  // namespace Tavo::HyperCasualGame::UI

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::UI::PlayerInfoUI)
