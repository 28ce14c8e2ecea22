#pragma once
// The goal trigger: the player entering it ends the stage. Also keeps the end floor in use and
// can raise its platform.
#include <functional>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeInfo.h"
#include "goal/EndFloorInfo.h"
#include "goal/FloorInfo.h"

namespace Tavo::HyperCasualGame::Goal {

class StageCompleteCollision : public engine::MonoBehaviour {
 public:
  Goal::FloorInfo* FloorInfo() const { return floorInfo.get(); }
  void SetFloorInfo(Goal::FloorInfo* info) { floorInfo = info; }
  Goal::EndFloorInfo* EndFloorInfo() const { return endFloorInfo.get(); }
  void SetEndFloorInfo(Goal::EndFloorInfo* info) { endFloorInfo = info; }
  engine::Vector3 EndMoveToPos() const { return endMoveToPos; }

  void SetEndFloor(Goal::FloorInfo* floorInfo);
  // Raises the end floor's platform for a time that grows with ageDifference; returns that time.
  float MovePlatfromUpdward(int ageDifference, std::function<void()> doLast);

  static void Reflect(engine::TypeInfo<StageCompleteCollision>& t) {
    t.Field("endFloor", &StageCompleteCollision::endFloor).Field("endMoveToPos", &StageCompleteCollision::endMoveToPos);
  }

 protected:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Ref<Goal::FloorInfo> floorInfo;
  engine::Ref<Goal::EndFloorInfo> endFloorInfo;
  engine::Ref<engine::Transform> endFloor;
  engine::Vector3 endMoveToPos;
  int playerLayer = 12;
};

}  // namespace Tavo::HyperCasualGame::Goal
