/*
 * Deactivates the parent object on request, which takes this object and its siblings out with it;
 * without a parent the call does nothing.
 */
#include "stage/OnDisableParentDisable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Stage::OnDisableParentDisable)

namespace Tavo::HyperCasualGame::Stage {

void OnDisableParentDisable::DisableParent() {
  if (engine::Transform* parent = transform().parent()) parent->gameObject().SetActive(false);
}

}  // namespace Tavo::HyperCasualGame::Stage
