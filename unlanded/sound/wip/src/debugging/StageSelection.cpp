#include "debugging/StageSelection.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/GameManager.h"
#include "game/SceneHandler.h"

namespace Tavo::HyperCasualGame::Setting {

void StageSelection::MakeButtons(engine::MonoBehaviour& owner, int count, const char* label, int firstNumber,
                                 const std::function<void(engine::GameObject&, int)>& wire) {
  engine::Transform& parent = owner.transform();
  if (parent.childCount() == 0) {
    engine::Log::Info("There is nothing to instantiate from!");
    return;
  }
  engine::GameObject& templateButton = parent.GetChild(0).gameObject();
  // The copies fill rows under the template, as many to a row as the panel is wide.
  auto* cell = templateButton.GetComponent<engine::RectTransform>();
  auto* panel = parent.gameObject().GetComponent<engine::RectTransform>();
  const engine::Vector2 size = cell ? cell->sizeDelta() : engine::Vector2{0.0f, 0.0f};
  constexpr float gap = 24.0f;
  const float width = panel ? panel->rect().width : 0.0f;
  const int columns =
      size.x > 0.0f ? std::max(1, static_cast<int>(std::floor((width + gap) / (size.x + gap)))) : 1;
  const engine::Vector2 origin = cell ? cell->anchoredPosition() : engine::Vector2{0.0f, 0.0f};
  for (int i = 0; i < count; ++i) {
    engine::GameObject& copy = engine::Object::Instantiate(templateButton, &parent);
    copy.SetName(templateButton.name() + " " + std::to_string(firstNumber + i));
    copy.SetActive(true);
    if (auto* rect = copy.GetComponent<engine::RectTransform>(); rect && cell)
      rect->SetAnchoredPosition({origin.x + static_cast<float>(i % columns) * (size.x + gap),
                                 origin.y - static_cast<float>(i / columns) * (size.y + gap)});
    if (auto* text = copy.GetComponentInChildren<engine::TextLabel>(true))
      text->SetText(std::string(label) + std::to_string(firstNumber + i));
    if (wire) wire(copy, i);
  }
}

void StageSelection::Start() {
  GameManager* gm = GameManager::sSingleton();
  MakeButtons(*this, gm ? gm->StageCount() : 0, "Stage ", 1, [](engine::GameObject& button, int index) {
    auto* b = button.GetComponent<engine::Button>();
    if (!b) return;
    b->onClick.Subscribe([index] {
      // The stage to play goes to the store first: the game scene's manager reads it when it
      // loads. Reloading this screen (what restarting the active scene would do) plays nothing,
      // so the press opens the game scene.
      engine::PlayerPrefs::SetInt("Stage", index);
      engine::PlayerPrefs::Save();
      GameManager* gm = GameManager::sSingleton();
      if (gm && gm->SceneHandler()) gm->SceneHandler()->LoadScene(0);
    });
  });
}

}  // namespace Tavo::HyperCasualGame::Setting

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Setting::StageSelection)
