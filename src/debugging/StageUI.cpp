#include "debugging/StageUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/TextLabel.h"
#include "roles/IGameManager.h"

namespace Tavo::HyperCasualGame::Debugging {

void StageUI::Start() {
  IGameManager* gm = IGameManager::sSingleton();
  // Stages count from 0, hence the + 1. Without a label or a manager the text stays as it was.
  if (auto* label = GetComponent<engine::TextLabel>(); label && gm) label->SetText("Stage " + std::to_string(gm->Stage() + 1));
}

}  // namespace Tavo::HyperCasualGame::Debugging

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Debugging::StageUI)
