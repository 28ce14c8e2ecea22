#include "ui/SafeArea.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Tavo::HyperCasualGame::UI {

void SafeArea::CalculateSafeArea() {
  auto* rect = GetComponent<engine::RectTransform>();
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  if (!rect || w <= 0.0f || h <= 0.0f) return;
  const engine::Rect area = engine::Screen::safeArea();
  engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
  const float reserve = bannerReserve * (canvas ? canvas->rootCanvas().scaleFactor() : 1.0f);
  rect->SetAnchorMin({area.x / w, std::min(area.y + reserve, area.y + area.height) / h});
  rect->SetAnchorMax({(area.x + area.width) / w, (area.y + area.height) / h});
}

}  // namespace Tavo::HyperCasualGame::UI

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::UI::SafeArea)
