/*
 * Holds an area type and a list of placements that Reflect exposes by name. Code can change the
 * area type later, while the placements are read-only from outside.
 */
#pragma once
// One floor piece of an authored stage and the items placed on it.
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "stage/AreaType.h"
#include "stage/ItemPlacement.h"

namespace Tavo::HyperCasualGame::Stage {

class StageTerrain {
 public:
  HyperCasualGame::Stage::AreaType AreaType() const { return areaType; }
  void SetAreaType(HyperCasualGame::Stage::AreaType type) { areaType = type; }
  const std::vector<ItemPlacement>& CollidableList() const { return collidableList; }

  static void Reflect(engine::TypeInfo<StageTerrain>& t) {
    t.Field("areaType", &StageTerrain::areaType).Field("collidableList", &StageTerrain::collidableList);
  }

 private:
  // Unlike TerrainTransform, which starts at None, a new piece already names an area.
  HyperCasualGame::Stage::AreaType areaType = HyperCasualGame::Stage::AreaType::_1_ICE;
  std::vector<ItemPlacement> collidableList;
};

}  // namespace Tavo::HyperCasualGame::Stage
