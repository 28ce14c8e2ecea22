#pragma once
// The raisable platform of an end floor, beside its FloorInfo.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Goal {

class EndFloorInfo : public engine::MonoBehaviour {
 public:
  engine::Transform* CylinderFloor() const { return cylinderFloor.get(); }
  float PlatformMoveSpeed() const { return platformMoveSpeed; }
  float PlatformHeightIncreaseMult() const { return platformHeightIncreaseMult; }

  // The field names are plain strings, so renaming a member does not rename its field.
  static void Reflect(engine::TypeInfo<EndFloorInfo>& t) {
    t.Field("cylinderFloor", &EndFloorInfo::cylinderFloor)
        .Field("platformMoveSpeed", &EndFloorInfo::platformMoveSpeed)
        .Field("platformHeightIncreaseMult", &EndFloorInfo::platformHeightIncreaseMult);
  }

 private:
  // Null until it is set through the reflected field, and CylinderFloor() then returns null too.
  engine::Ref<engine::Transform> cylinderFloor;
  float platformMoveSpeed = 1.0f;
  float platformHeightIncreaseMult = 0.05f;
};

}  // namespace Tavo::HyperCasualGame::Goal
