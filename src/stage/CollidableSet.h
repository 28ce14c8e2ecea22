#pragma once
// Marks an object with the kind of stage item it is.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"
#include "stage/CollidableType.h"

namespace Tavo::HyperCasualGame::Stage {

class CollidableSet : public engine::MonoBehaviour {
 public:
  HyperCasualGame::Stage::CollidableType CollidableType() const { return collidableType; }

  static void Reflect(engine::TypeInfo<CollidableSet>& t) { t.Field("collidableType", &CollidableSet::collidableType); }

 private:
  HyperCasualGame::Stage::CollidableType collidableType = HyperCasualGame::Stage::CollidableType::None;
};

}  // namespace Tavo::HyperCasualGame::Stage
