#include "stage/MoveDistanceRepeat.h"

#include "engine/reflect/TypeRegistry.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "helper/CoroutineHelper.h"

using Tavo::Helper::CoroutineHelper;

namespace Tavo::HyperCasualGame::Stage {

void MoveDistanceRepeat::Start() {
  // The signs choose the first end and the sizes are kept apart, since GetTopLeftPosition adds or
  // subtracts by flag. On an axis with range 0 the flag has no effect.
  isMovingLeft = moveRange.x < 0;
  isMovingUp = moveRange.y > 0;
  isMovingForward = moveRange.z > 0;
  moveRangeValue = {std::fabs(moveRange.x), std::fabs(moveRange.y), std::fabs(moveRange.z)};
  engine::Ref<MoveDistanceRepeat> self(this);
  cr = CoroutineHelper::WaitFor(startDelay, [self]() {
    if (!self) return;
    engine::Vector3 target = self->GetTopLeftPosition(self->transform().position(), self->isMovingUp,
                                                      self->isMovingLeft, self->isMovingForward);
    self->MoveDefaultToOneSide(target);
  });
}

engine::Vector3 MoveDistanceRepeat::GetTopLeftPosition(engine::Vector3 p, bool isTopTrue, bool isLeftTrue,
                                                       bool isForwardTrue) const {
  return {isLeftTrue ? p.x - moveRangeValue.x : p.x + moveRangeValue.x,
          isTopTrue ? p.y + moveRangeValue.y : p.y - moveRangeValue.y,
          isForwardTrue ? p.z + moveRangeValue.z : p.z - moveRangeValue.z};
}

void MoveDistanceRepeat::MoveDefaultToOneSide(engine::Vector3 newPos) {
  engine::Ref<MoveDistanceRepeat> self(this);
  cr = CoroutineHelper::LerpTo(transform(), newPos, duration, [self]() {
    if (self) self->Move(engine::Vector3::zero);
  }, engine::Vector3::zero, true, engine::Space::Self);
}

void MoveDistanceRepeat::Move(engine::Vector3) {
  isMovingLeft = !isMovingLeft;
  isMovingUp = !isMovingUp;
  isMovingForward = !isMovingForward;
  engine::Vector3 p = transform().position();
  // Applying the offset twice goes from one end through the middle to the other: with an x range
  // of 1.5 around 0, it leads from 1.5 to -1.5.
  engine::Vector3 q = GetTopLeftPosition(GetTopLeftPosition(p, isMovingUp, isMovingLeft, isMovingForward), isMovingUp,
                                         isMovingLeft, isMovingForward);
  MoveTheOtherEnd(q);
}

void MoveDistanceRepeat::MoveTheOtherEnd(engine::Vector3 newPos) {
  engine::Ref<MoveDistanceRepeat> self(this);
  // This leg is twice as long as the first, so doubling the time keeps the average speed the same.
  cr = CoroutineHelper::LerpTo(transform(), newPos, duration * 2.0f, [self]() {
    if (self) self->Move(engine::Vector3::zero);
  }, engine::Vector3::zero, true, engine::Space::Self);
}

void MoveDistanceRepeat::OnDisable() {
  if (cr) cr->StopCoroutine();
}

ENGINE_REGISTER_TYPE(MoveDistanceRepeat)

}  // namespace Tavo::HyperCasualGame::Stage
