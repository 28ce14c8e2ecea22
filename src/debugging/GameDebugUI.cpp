#include "debugging/GameDebugUI.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "roles/IGameManager.h"

namespace Tavo::HyperCasualGame::Debugging {

void GameDebugUI::UpdateRCValue(const std::string& s) {
  // The label is optional; the log line is written either way.
  if (stageText) stageText->SetText(s);
  engine::Log::Info("RCTestValue: " + s);
}

void GameDebugUI::DeleteSave() {
  // Clears the store only: stage and gold held by the running manager stay.
  engine::PlayerPrefs::DeleteAll();
  engine::PlayerPrefs::Save();
}

void GameDebugUI::AddGold() {
  if (IGameManager* gm = IGameManager::sSingleton()) gm->AddGold(1000000, 1.0f, false);
}

}  // namespace Tavo::HyperCasualGame::Debugging

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Debugging::GameDebugUI)
