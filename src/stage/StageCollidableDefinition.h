#pragma once
// The authored stages' item lists, one data asset per stage, held by key.
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/reflect/TypeInfo.h"
#include "stage/EachStageSpawnerDefinition.h"

namespace Tavo::HyperCasualGame::Stage {

class StageCollidableDefinition : public engine::ScriptableObject {
 public:
  const std::vector<engine::AssetRef<EachStageSpawnerDefinition>>& StageCollidableList() const {
    return stageCollidableList;
  }

  static void Reflect(engine::TypeInfo<StageCollidableDefinition>& t) {
    t.Field("stageCollidableList", &StageCollidableDefinition::stageCollidableList);
  }

 private:
  std::vector<engine::AssetRef<EachStageSpawnerDefinition>> stageCollidableList;
};

}  // namespace Tavo::HyperCasualGame::Stage
