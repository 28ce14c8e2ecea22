#include "goal/StageCompleteCollision.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "roles/IGameManager.h"
#include "layers/LayerHandler.h"
#include "helper/CoroutineHelper.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Goal::StageCompleteCollision)

namespace Tavo::HyperCasualGame::Goal {

void StageCompleteCollision::Start() { playerLayer = LayerHandler::PlayerLayer(); }

void StageCompleteCollision::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().layer() != playerLayer) return;
  if (IGameManager* gm = IGameManager::sSingleton()) gm->HitGoal();
}

void StageCompleteCollision::SetEndFloor(Goal::FloorInfo* info) {
  floorInfo = info;
  endFloor = info ? info->Floor() : nullptr;
  if (endFloor) {
    const engine::Vector3 p = endFloor->position();
    endMoveToPos = {p.x, 0.0f, p.z};
  }
  endFloorInfo = info ? info->GetComponent<Goal::EndFloorInfo>() : nullptr;
}

float StageCompleteCollision::MovePlatfromUpdward(int ageDifference, std::function<void()> doLast) {
  if (IGameManager* gm = IGameManager::sSingleton()) gm->SetToEndGoal();
  // The manager has already been told of the end goal here; without a cylinder doLast is not run.
  if (!endFloorInfo || !endFloorInfo->CylinderFloor()) return 0.0f;
  // A multiplier of 0.5 and a difference of 4 give 2.
  const float d = endFloorInfo->PlatformHeightIncreaseMult() * static_cast<float>(ageDifference);
  Helper::CoroutineHelper::MoveFor(*endFloorInfo->CylinderFloor(), engine::Vector3::up,
                                   endFloorInfo->PlatformMoveSpeed(), d, std::move(doLast));
  return d;
}

}  // namespace Tavo::HyperCasualGame::Goal
