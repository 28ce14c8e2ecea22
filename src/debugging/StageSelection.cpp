#include "debugging/StageSelection.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "roles/IGameManager.h"

namespace Tavo::HyperCasualGame::Debugging {

void StageSelection::MakeButtons(engine::MonoBehaviour& owner, int count, const std::string& label, int firstNumber,
                                 const std::function<void(engine::GameObject&, int)>& wire) {
  engine::Transform& parent = owner.transform();
  if (parent.childCount() == 0) {
    engine::Log::Info("There is nothing to instantiate from!");
    return;
  }
  const engine::GameObject& templateButton = parent.GetChild(0).gameObject();
  for (int i = 0; i < count; ++i) {
    // For the stage list firstNumber is 1, so i = 0 gives the text "Stage 1" while `wire` still
    // receives index 0.
    const std::string number = std::to_string(firstNumber + i);
    engine::GameObject& copy = engine::Object::Instantiate(templateButton, &parent);
    copy.SetName(templateButton.name() + " " + number);
    // Set explicitly, so an inactive template still gives visible buttons.
    copy.SetActive(true);
    if (auto* text = copy.GetComponentInChildren<engine::TextLabel>(true)) text->SetText(label + number);
    if (wire) wire(copy, i);
  }
}

void StageSelection::Start() {
  IGameManager* gm = IGameManager::sSingleton();
  // Without a game manager the count is 0 and no button is made.
  MakeButtons(*this, gm ? gm->StageCount() : 0, "Stage ", 1, [](engine::GameObject& button, int index) {
    auto* b = button.GetComponent<engine::Button>();
    if (!b) return;
    // The index is captured by value because the press comes long after this call has returned.
    b->onClick.Subscribe([index] {
      // The stage goes to the store, where the game scene's manager reads it as it loads; then
      // the game scene opens. Restarting the active scene would only bring this list back.
      engine::PlayerPrefs::SetInt("Stage", index);
      // Saved before the load, so the choice is in the store when the scene reads it.
      engine::PlayerPrefs::Save();
      engine::SceneManager::LoadScene(0);
    });
  });
}

}  // namespace Tavo::HyperCasualGame::Debugging

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Debugging::StageSelection)
