#include "ui/StageTitle.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "roles/IGameManager.h"

namespace Tavo::HyperCasualGame::UI {

void StageTitle::LateUpdate() {
  if (!label) return;
  IGameManager* gm = IGameManager::sSingleton();
  const GameState state = gm ? gm->GameState() : GameState::Initialize;
  const bool waiting = state == GameState::Initialize || state == GameState::StageStart;
  const int stage = gm ? gm->Stage() : 0;
  // The text is made when the stage changes, not every frame.
  if (waiting && stage != shownStage) {
    shownStage = stage;
    label->SetText("STAGE " + std::to_string(stage + 1));
  }
  if (waiting != shown) {
    shown = waiting;
    label->gameObject().SetActive(waiting);
  }
}

}  // namespace Tavo::HyperCasualGame::UI

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::UI::StageTitle)
