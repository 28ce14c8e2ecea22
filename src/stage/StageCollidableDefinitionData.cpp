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
    const nlohmann::json j = engine::JsonUtility::Parse(json, "stage list");
    // A list of a hundred thousand items took gigabytes to lay out: bounded before it is read.
    std::size_t stages = 0, items = 0;
    if (auto list = j.find("stageCollidableList"); j.is_object() && list != j.end() && list->is_array()) {
      stages = list->size();
      for (const auto& stage : *list)
        if (auto placed = stage.find("savedTransformInfoList"); stage.is_object() && placed != stage.end() && placed->is_array())
          items += placed->size();
    }
    if (stages > kMaxStages || items > kMaxItems)
      throw engine::JsonError("stage list: " + std::to_string(stages) + " stages of " + std::to_string(items) +
                              " items, at most " + std::to_string(kMaxStages) + " stages of " + std::to_string(kMaxItems) +
                              " items in all");
    engine::JsonUtility::Overwrite(j, *this);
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
