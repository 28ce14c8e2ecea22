#include "goal/AppearDuringGoal.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "roles/IGameManager.h"
#include "helper/CoroutineHelper.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Goal::AppearDuringGoal)

namespace Tavo::HyperCasualGame::Goal {

using Helper::CoroutineHelper;

void AppearDuringGoal::Start() {
  if (IGameManager* gm = IGameManager::sSingleton()) {
    gm->OnReachedGoalEvent().Subscribe(this, &AppearDuringGoal::Appear);
    subscribed = true;
  }
  rend = GetComponentInChildren<engine::Renderer>(true);
  // A fade of zero length sets the alpha to 0 at once, with nothing seen fading out.
  if (rend) CoroutineHelper::FadeToUsingMaterial(*rend, 0.0f, 0.0f);
  col = GetComponentInChildren<engine::Collider>(true);
  if (col) col->SetEnabled(false);
  meshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
  if (meshRenderer) meshRenderer->SetEnabled(false);
  for (engine::Graphic* g : GetComponentsInChildren<engine::Graphic>(true)) {
    CoroutineHelper::FadeTo(*g, 0.0f, 0.0f);
    labels.emplace_back(g);
  }
}

void AppearDuringGoal::OnDisable() {
  if (!subscribed) return;
  if (IGameManager* gm = IGameManager::sSingleton()) gm->OnReachedGoalEvent().Unsubscribe(this, &AppearDuringGoal::Appear);
  subscribed = false;
}

void AppearDuringGoal::Appear() {
  if (meshRenderer) meshRenderer->SetEnabled(true);
  for (auto& g : labels)
    if (g) CoroutineHelper::FadeFromTo(*g, 0.0f, 1.0f, appearDuration);
  if (!rend) return;
  // The callback runs after the fade, when this component may be gone, so it holds its own
  // reference to the collider and not this.
  engine::Ref<engine::Collider> collider = col;
  CoroutineHelper::FadeFromToUsingMaterial(*rend, 0.0f, 1.0f, appearDuration, [collider] {
    if (collider) collider->SetEnabled(true);
  });
}

}  // namespace Tavo::HyperCasualGame::Goal
