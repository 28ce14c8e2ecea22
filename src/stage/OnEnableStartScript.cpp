/*
 * Walks scriptList in order on enable and switches on each entry that still refers to something;
 * an empty reference does not stop the rest.
 */
#include "stage/OnEnableStartScript.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Stage::OnEnableStartScript)

namespace Tavo::HyperCasualGame::Stage {

void OnEnableStartScript::OnEnable() {
  for (auto& script : scriptList)
    if (script) script->SetEnabled(true);
}

}  // namespace Tavo::HyperCasualGame::Stage
