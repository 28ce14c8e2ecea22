/*
 * Pairs an area type with a reference to a template object and hands out that object's transform.
 */
#pragma once
// One floor template of the authoring grid, by the kind of area it covers.
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "stage/AreaType.h"

namespace Tavo::HyperCasualGame::Stage {

class TerrainTransform {
 public:
  TerrainTransform() = default;
  TerrainTransform(HyperCasualGame::Stage::AreaType areaType, engine::AssetRef<engine::GameObject> terrainTransform)
      : areaType(areaType), terrainTransform(std::move(terrainTransform)) {}

  HyperCasualGame::Stage::AreaType AreaType() const { return areaType; }
  // Null when the reference yields no object. The transform belongs to the game object, so callers
  // must not delete it.
  engine::Transform* Transform() const {
    engine::GameObject* go = terrainTransform.get();
    return go ? &go->transform() : nullptr;
  }

  static void Reflect(engine::TypeInfo<TerrainTransform>& t) {
    t.Field("areaType", &TerrainTransform::areaType).Field("terrainTransform", &TerrainTransform::terrainTransform);
  }

 private:
  // GetFloorTemplate answers None before it reads the list, so an entry left at this default is
  // not handed out, but two of them still count as a duplicate.
  HyperCasualGame::Stage::AreaType areaType = HyperCasualGame::Stage::AreaType::None;
  engine::AssetRef<engine::GameObject> terrainTransform;
};

}  // namespace Tavo::HyperCasualGame::Stage
