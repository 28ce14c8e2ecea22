#pragma once
// The one player character of a stage: taps push it up and forward and spin it, the didozi
// count is shown as a swarm of pooled minions around it, and at the goal the minions are let go
// and later flown into the bottle one by one.
#include <functional>
#include <memory>
#include <vector>

#include "character/CharacterHandler.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "helper/CoroutineRun.h"
#include "pool/PoolType.h"
#include "remote_tuning/IRemoteConfigUpdate.h"

namespace Tavo::HyperCasualGame::Motion {
class SelfRotateAddSpeed;
}

namespace Tavo::HyperCasualGame::Pool {
class SpawnableObject;
class SpawnablePool;
}  // namespace Tavo::HyperCasualGame::Pool

namespace Tavo::HyperCasualGame::Character {

class FollowTransformPosition;

class PlayerController : public CharacterHandler,
                         public IRemoteConfigUpdate<RemoteService::PlayerControllerUpdate> {
 public:
  // A child collider that holds the character up on the track floor (the default layer) and
  // nothing else; see Awake.
  static constexpr int kFeetLayer = 20;
  static constexpr int kTrackFloorLayer = 0;
  // The least forward speed that carries the character over the goal line once the goal began.
  static constexpr float kGoalApproachSpeed = 2.0f;
  static constexpr float kGoalLiftStep = 0.05f;

 public:
  float SphereSize() const { return sphereSize; }
  int MaxMinion() const { return maxMinion; }
  bool IsGoalHitGround() const { return isGoalHitGround; }
  bool IsDoneSpawnFirstMinion() const { return isDoneSpawnFirstMinion; }
  engine::MeshRenderer* MinionSphere() const { return minionSphere.get(); }

  // Read by tests, the HUD and the debug screen.
  float TotalHorizontalForce() const { return totalHorizontalForce; }
  float TotalRotateSpeed() const { return totalRotateSpeed; }
  bool IsBouncedBack() const { return isBouncedBack; }
  bool IsBouncingBack() const { return bounceBackCR && !bounceBackCR->IsDone(); }
  const std::vector<engine::Ref<Pool::SpawnableObject>>& MinionList() const { return minionList; }
  const std::vector<engine::Ref<Motion::SelfRotateAddSpeed>>& MinionSelfRotateList() const { return minionSelfRotateList; }
  engine::Transform* MinionPlayer() const { return minionPlayer.get(); }
  engine::Transform* RotateTransform() const { return rotateTransform.get(); }

  void StartAnimation() override;
  void CollectCoin(int value, Helper::ArithmeticOperator arithmeticOperator) override;
  void GameOver() override;
  void RCUpdate(RemoteService::PlayerControllerUpdate updatedClass) override;

  void SpeedBoost(engine::Vector3 direction, float force);
  void MinusCoin();
  void MinusCoin(Pool::SpawnableObject* spawnableObject);
  void GetPickupable(engine::Transform* trans);
  void BounceBack();
  void ReachGoal();
  // Counts the character as landed at the goal, set down at `spot` (the game manager's way out
  // for a character that missed the floors or stayed in the air).
  void LandOnGoal(engine::Vector3 spot);
  void ChipExchange();
  // `whenAllLanded` runs once the last minion has landed (the goal shoots its bubbles then).
  void FlyMinionsOneByOne(engine::Vector3 toPosition, float duration, std::function<void()> whenAllLanded);
  void IsControl(bool isEnable) { isControl = isEnable; }
  engine::Vector3 GetRandomMinionPosition();
  void ChangeToAnotherMinion();

  static void Reflect(engine::TypeInfo<PlayerController>& t) {
    CharacterHandler::Reflect(t);
    // Read with the character's tuning but not taken: the swarm keeps the scene's shape.
    t.Field("sphereSize", &PlayerController::sphereSize).Remote("SphereSize", 0.01, 20, engine::RemoteUse::ReadOnly)
        .Field("maxMinion", &PlayerController::maxMinion).Remote("MaxMinion", 0, 1000, engine::RemoteUse::ReadOnly)
        .Field("overMaxMinionVerticalForce", &PlayerController::overMaxMinionVerticalForce)
        .Field("overMaxMinionHorizontalForce", &PlayerController::overMaxMinionHorizontalForce)
        .Field("downRaycastLength", &PlayerController::downRaycastLength)
        .Field("addedWeight", &PlayerController::addedWeight)
        .Field("rotateTransform", &PlayerController::rotateTransform)
        .Field("minionSphere", &PlayerController::minionSphere);
  }

  void DumpState(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void EnableCollider();
  void CarryOntoGoal();
  void FirstSpawn();
  void HandleInput();
  void Squash();
  void HandleInputRotate();
  void HandleRotate();
  static int HandleSpeed(float& totalSpeed, float addSpeed, float maxSpeed, const Helper::CoroutineRunPtr& cr,
                         float defaultSpeed);
  void SpawnMinion(int total, bool isInitialPosition);
  void DespawnMinion(int total);
  void MinionRotate();
  void EnableMinionRgBody();
  engine::Vector3 RandomInSphere() const;
  engine::Transform* Model() const;

  float sphereSize = 1;
  int maxMinion = 500;
  float overMaxMinionVerticalForce = 100;
  float overMaxMinionHorizontalForce = 100;
  float downRaycastLength = 3;
  float addedWeight = 0.05f;
  engine::Ref<engine::Transform> rotateTransform;
  engine::Ref<engine::MeshRenderer> minionSphere;
  bool isGoalHitGround = false;
  float totalHorizontalForce = 100;
  float totalRotateSpeed = 100;
  bool isDoneSpawnFirstMinion = false;
  bool isBouncedBack = false;
  Helper::CoroutineRunPtr horizontalCR;
  // A tap squashes the candy for a moment: wider and flatter, back to its own shape.
  Helper::CoroutineRunPtr squashCR;
  engine::Vector3 squashRest = engine::Vector3::one;
  Helper::CoroutineRunPtr rotateSpeedCR;
  Helper::CoroutineRunPtr bounceBackCR;
  Helper::CoroutineRunPtr toZeroRotateSpeedCR;
  bool isStopping = false;
  float lastCarryZ = -1e9f;
  std::vector<engine::Ref<Pool::SpawnableObject>> minionList;
  std::vector<engine::Ref<Motion::SelfRotateAddSpeed>> minionSelfRotateList;
  int goalHitLayer = 0;
  engine::Ref<Pool::SpawnablePool> pool;
  engine::Ref<engine::Transform> minionPlayer;
  engine::Ref<FollowTransformPosition> followTransformPosition;
};

}  // namespace Tavo::HyperCasualGame::Character
