#pragma once
// The debug panel's actions: shows the remote test value, wipes the save, adds a million gold.
// The buttons are wired to these in the scene.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/TextLabel.h"

namespace Tavo::HyperCasualGame::Debugging {

class GameDebugUI : public engine::MonoBehaviour {
 public:
  // Remote configuration hands its test value here, to tell on a device which values arrived.
  void UpdateRCValue(const std::string& s);
  // Every entry of the store: the next load starts a new player.
  void DeleteSave();
  // One million gold, counted up over a second; saved with the next save.
  void AddGold();

  static void Reflect(engine::TypeInfo<GameDebugUI>& t) {
    t.Field("stageText", &GameDebugUI::stageText);
    t.Method("DeleteSave", &GameDebugUI::DeleteSave).Method("AddGold", &GameDebugUI::AddGold);
  }

 private:
  engine::Ref<engine::TextLabel> stageText;
};

}  // namespace Tavo::HyperCasualGame::Debugging
