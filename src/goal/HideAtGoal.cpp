#include "goal/HideAtGoal.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "roles/IGameManager.h"

namespace Tavo::HyperCasualGame::Goal {

void HideAtGoal::LateUpdate() {
  auto* gm = Tavo::HyperCasualGame::IGameManager::sSingleton();
  if (gm && gm->IsReachTheEnd()) gameObject().SetActive(false);
}

ENGINE_REGISTER_TYPE(HideAtGoal)

}  // namespace Tavo::HyperCasualGame::Goal
