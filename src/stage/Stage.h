#pragma once
// One authored stage: its floor pieces in order. (The class shares its namespace's name; inside
// the namespace, `Stage` is this class.)
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "stage/StageTerrain.h"

namespace Tavo::HyperCasualGame::Stage {

class Stage {
 public:
  const std::vector<StageTerrain>& TerrainList() const { return stageTerrainList; }

  static void Reflect(engine::TypeInfo<Stage>& t) { t.Field("stageTerrainList", &Stage::stageTerrainList); }

 private:
  std::vector<StageTerrain> stageTerrainList;
};

}  // namespace Tavo::HyperCasualGame::Stage
