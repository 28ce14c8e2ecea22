#pragma once
// Floor templates of the authoring grid by area type.
#include <map>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/reflect/TypeInfo.h"
#include "stage/TerrainTransform.h"

namespace Tavo::HyperCasualGame::Stage {

class TerrainDefinition : public engine::ScriptableObject {
 public:
  const std::vector<TerrainTransform>& TerrainList() const { return terrainList; }
  void SetTerrainList(std::vector<TerrainTransform> list) { terrainList = std::move(list); }

  // Null for AreaType::None (there is no floor to lay), for an area without an entry, and, with
  // one log line, when an area type is listed twice.
  engine::Transform* GetFloorTemplate(AreaType areaType);

  static void Reflect(engine::TypeInfo<TerrainDefinition>& t) {
    t.Field("terrainList", &TerrainDefinition::terrainList);
  }

 private:
  std::vector<TerrainTransform> terrainList;
  std::map<AreaType, const TerrainTransform*> gridTerrainDictionary;
};

}  // namespace Tavo::HyperCasualGame::Stage
