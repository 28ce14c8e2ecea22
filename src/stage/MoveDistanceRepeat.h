#pragma once
// Swings a stage item back and forth around where it was placed: first to one end, then from
// end to end. Meant for items directly under the stage container (no offset, turn or scale).
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeInfo.h"
#include "helper/CoroutineRun.h"

namespace Tavo::HyperCasualGame::Stage {

class MoveDistanceRepeat : public engine::MonoBehaviour {
 public:
  engine::Vector3 GetTopLeftPosition(engine::Vector3 position, bool isTopTrue, bool isLeftTrue, bool isForwardTrue) const;
  void MoveDefaultToOneSide(engine::Vector3 newPos);
  void MoveTheOtherEnd(engine::Vector3 newPos);
  void Move(engine::Vector3 newPos);

  static void Reflect(engine::TypeInfo<MoveDistanceRepeat>& t) {
    t.Field("moveRange", &MoveDistanceRepeat::moveRange)
        .Field("duration", &MoveDistanceRepeat::duration)
        .Field("startDelay", &MoveDistanceRepeat::startDelay);
  }

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  engine::Vector3 moveRange;
  float duration = 0.5f;
  float startDelay = 0.0f;
  engine::Vector3 moveRangeValue;
  bool isMovingLeft = false;
  bool isMovingUp = false;
  bool isMovingForward = false;
  std::shared_ptr<Tavo::Helper::CoroutineRun> cr;
};

}  // namespace Tavo::HyperCasualGame::Stage
