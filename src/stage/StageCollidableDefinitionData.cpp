/*
 * Turns the JSON form of the stage list into a data asset, over an existing one or as a new one.
 * Both ways go through OverwriteFromJson, which turns a JsonError into a log line and a false
 * result.
 */
#include "stage/StageCollidableDefinitionData.h"

#include "engine/reflect/TypeRegistry.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/JsonUtility.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Stage::StageCollidableDefinitionData)

namespace Tavo::HyperCasualGame::Stage {

bool StageCollidableDefinitionData::OverwriteFromJson(std::string_view json) {
  try {
    engine::JsonUtility::FromJsonOverwrite(json, *this);
    return true;
  } catch (const engine::JsonError& e) {
    engine::Log::Warning(std::string("stage list not replaced: ") + e.what());
    return false;
  }
}

StageCollidableDefinitionData* StageCollidableDefinitionData::CreateFromJson(std::string_view json) {
  // Read into a private copy first, so a bad text leaves no half-made asset in the registry.
  auto fresh = std::make_unique<StageCollidableDefinitionData>();
  if (!fresh->OverwriteFromJson(json)) return nullptr;
  // Ownership passes to the registry here, so the caller must not delete the returned pointer.
  return static_cast<StageCollidableDefinitionData*>(&engine::Assets::Adopt(std::move(fresh)));
}

}  // namespace Tavo::HyperCasualGame::Stage
