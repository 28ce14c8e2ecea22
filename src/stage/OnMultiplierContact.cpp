#include "stage/OnMultiplierContact.h"

#include "engine/core/GameObject.h"
#include "goal/EndRewardMultiplier.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Stage::OnMultiplierContact)

namespace Tavo::HyperCasualGame::Stage {

void OnMultiplierContact::Start() { endRewardMultiplier = GetComponentInParent<Goal::EndRewardMultiplier>(); }

void OnMultiplierContact::Contact(engine::GameObject& go) {
  if (!PassesFilter(go, onHitTagName, onHitLayerMask)) return;
  if (endRewardMultiplier) endRewardMultiplier->SetMultiplier(multiplier);
}

}  // namespace Tavo::HyperCasualGame::Stage
