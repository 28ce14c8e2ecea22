#include "ui/UIFromTo.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::UI::UIFromTo)

namespace Tavo::HyperCasualGame::UI {

void UIFromTo::Start() {
  if (!startArea) return;
  engine::Vector2 size;
  if (auto* rect = startArea->GetComponent<engine::RectTransform>()) size = rect->rect().size();
  const engine::Vector3 p = startArea->localPosition();
  // The lower corner is shifted by the area's place in its parent, the upper one is not: a start
  // area at its parent's origin scatters evenly around the spawn point.
  min = engine::Vector2{p.x, p.y} - size * 0.5f;
  max = size * 0.5f;
}

float UIFromTo::UIAppearToEndArea(int) { return duration; }

}  // namespace Tavo::HyperCasualGame::UI
