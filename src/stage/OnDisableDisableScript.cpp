/*
 * Walks scriptList in order on disable and switches off each entry that still refers to something;
 * empty references are skipped, so the list may have gaps.
 */
#include "stage/OnDisableDisableScript.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Stage::OnDisableDisableScript)

namespace Tavo::HyperCasualGame::Stage {

void OnDisableDisableScript::OnDisable() {
  for (auto& script : scriptList)
    if (script) script->SetEnabled(false);
}

}  // namespace Tavo::HyperCasualGame::Stage
