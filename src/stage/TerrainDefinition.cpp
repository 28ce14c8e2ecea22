/*
 * Looks up the floor template of an area type through a map that is built anew from terrainList on
 * each lookup.
 */
#include "stage/TerrainDefinition.h"

#include "engine/reflect/TypeRegistry.h"

#include <string>

#include "engine/core/Log.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Stage::TerrainDefinition)

namespace Tavo::HyperCasualGame::Stage {

engine::Transform* TerrainDefinition::GetFloorTemplate(AreaType areaType) {
  if (areaType == AreaType::None) return nullptr;
  // The map points into terrainList, so entries kept from before a SetTerrainList would dangle.
  gridTerrainDictionary.clear();
  for (const TerrainTransform& entry : terrainList) {
    // emplace refuses a key already present; one duplicate fails the lookup for other area types
    // too.
    if (!gridTerrainDictionary.emplace(entry.AreaType(), &entry).second) {
      engine::Log::Error("floor templates list the area type " + std::to_string(static_cast<int>(entry.AreaType())) +
                         " twice");
      return nullptr;
    }
  }
  auto it = gridTerrainDictionary.find(areaType);
  return it == gridTerrainDictionary.end() ? nullptr : it->second->Transform();
}

}  // namespace Tavo::HyperCasualGame::Stage
