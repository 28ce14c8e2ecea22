#pragma once
// The authored stages on the grid; the game itself plays from StageCollidableDefinitionData.
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/reflect/TypeInfo.h"
#include "stage/Stage.h"

namespace Tavo::HyperCasualGame::Stage {

class StageDefinition : public engine::ScriptableObject {
 public:
  const std::vector<Stage>& StageList() const { return stageList; }
  // The header of a table export that was never finished: the column names and no rows.
  std::string ToCSV() const;

  static void Reflect(engine::TypeInfo<StageDefinition>& t) { t.Field("stageList", &StageDefinition::stageList); }

 private:
  std::vector<Stage> stageList;
};

}  // namespace Tavo::HyperCasualGame::Stage
