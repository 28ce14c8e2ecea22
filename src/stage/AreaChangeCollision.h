#pragma once
// Marks a floor piece with the kind of area it is.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"
#include "stage/AreaType.h"

namespace Tavo::HyperCasualGame::Stage {

class AreaChangeCollision : public engine::MonoBehaviour {
 public:
  HyperCasualGame::Stage::AreaType AreaType() const { return areaType; }
  void SetAreaType(HyperCasualGame::Stage::AreaType type) { areaType = type; }

  static void Reflect(engine::TypeInfo<AreaChangeCollision>& t) {
    t.Field("areaType", &AreaChangeCollision::areaType);
  }

 private:
  HyperCasualGame::Stage::AreaType areaType = HyperCasualGame::Stage::AreaType::None;
};

}  // namespace Tavo::HyperCasualGame::Stage
