#pragma once
// An end floor of the goal: its floor transform.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Goal {

class FloorInfo : public engine::MonoBehaviour {
 public:
  engine::Transform* Floor() const { return floor.get(); }
  static void Reflect(engine::TypeInfo<FloorInfo>& t) { t.Field("floor", &FloorInfo::floor); }

 private:
  engine::Ref<engine::Transform> floor;
};

}  // namespace Tavo::HyperCasualGame::Goal
