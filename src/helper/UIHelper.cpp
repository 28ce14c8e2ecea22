/*
 * Answers whether the pointer is over a user-interface object of a given layer, by casting through
 * the current event system and comparing the layer of each hit.
 */
#include "helper/UIHelper.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace Tavo::Helper {

std::vector<engine::RaycastResult>& UIHelper::Hits() {
  // One list serves every call, so it must be cleared before each cast.
  static std::vector<engine::RaycastResult> hits;
  return hits;
}

bool UIHelper::IsHittingUILayer(int layerIndex) {
  engine::EventSystem* events = engine::EventSystem::current();
  if (!events || !events->IsPointerOverGameObject()) return false;
  auto& hits = Hits();
  hits.clear();
  const engine::Vector3 pointer = engine::Input::mousePosition();
  events->RaycastAll(engine::Vector2(pointer.x, pointer.y), hits);
  for (const auto& hit : hits)
    if (hit.gameObject && hit.gameObject->layer() == layerIndex) return true;
  return false;
}

}  // namespace Tavo::Helper
