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

namespace Tavo::HyperCasualGame {

class StageCompleteCollision : public engine::MonoBehaviour {
 public:
  HyperCasualGame::FloorInfo* FloorInfo() const { return floorInfo.get(); }
  void SetFloorInfo(HyperCasualGame::FloorInfo* info) { floorInfo = info; }
  HyperCasualGame::EndFloorInfo* EndFloorInfo() const { return endFloorInfo.get(); }
  void SetEndFloorInfo(HyperCasualGame::EndFloorInfo* info) { endFloorInfo = info; }
  engine::Vector3 EndMoveToPos() const { return endMoveToPos; }

  void SetEndFloor(HyperCasualGame::FloorInfo* floorInfo);
  // Raises the end floor's platform for a time that grows with ageDifference; returns that time.
  float MovePlatfromUpdward(int ageDifference, std::function<void()> doLast);

  static void Reflect(engine::TypeInfo<StageCompleteCollision>& t) {
    t.Field("endFloor", &StageCompleteCollision::endFloor).Field("endMoveToPos", &StageCompleteCollision::endMoveToPos);
  }

 protected:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Ref<HyperCasualGame::FloorInfo> floorInfo;
  engine::Ref<HyperCasualGame::EndFloorInfo> endFloorInfo;
  engine::Ref<engine::Transform> endFloor;
  engine::Vector3 endMoveToPos;
  int playerLayer = 12;
};

}  // namespace Tavo::HyperCasualGame
