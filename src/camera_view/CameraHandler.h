#pragma once
// The camera rig: follows the player's height and depth with a damped spring and never moves
// sideways; the field of view comes from the screen's shape. At the end of a stage it pulls
// back in short glides while it tracks the eruption's peak, has the goal price the peak in coins
// and hands them to the result screen two seconds after the eruption starts to fall. The glides
// never lift the camera above the eruption: at the peak it settles at the peak's height with a
// short shake and holds there, so the player sees the panel the cola reached, not empty sky.
#include <functional>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"
#include "helper/CoroutineRun.h"
#include "remote_tuning/IRemoteConfigUpdate.h"

namespace Tavo::HyperCasualGame::CameraView {

class CameraHandler : public engine::MonoBehaviour,
                      public IRemoteConfigUpdate<RemoteService::CameraHandlerUpdate> {
 public:
  engine::Camera* Camera() const { return cam.get(); }
  engine::Animator* Animator() const { return animator.get(); }
  float SmoothTime() const { return smoothTime; }
  engine::Vector3 PullbackDirection() const { return pullbackDirection; }
  float PullbackForce() const { return pullbackForce; }
  float MinPullbackDuration() const { return minPullbackDuration; }
  float MaxPullbackDuration() const { return maxPullbackDuration; }
  engine::Camera* ParticleEffectCamera() const { return particleEffectCamera.get(); }
  engine::Camera* Ui_ParticleEffectCamera() const { return ui_ParticleEffectCamera.get(); }

  // Read by tests and the debug screen.
  float HighestPoint() const { return highestPoint; }
  int PullbackCount() const { return pullbackCount; }
  engine::Transform* Target() const { return target.get(); }

  // Follows `target` up in glides. At the peak `coinsAtPeak(peak height)` runs once: the goal
  // stops its bubbles there and returns the stage's coins (the camera sits above the character
  // and below the goal, so it is told rather than asking).
  void PullbackCamera(engine::Transform* target, float goalForce, std::function<int(float)> coinsAtPeak);
  // Glides the rig, disabled for the goal, to the height `y` and depth `z` over `duration`
  // seconds (its side kept), so that the goal's camera moves frame the bottle wherever the candy
  // landed.
  void StandAt(float y, float z, float duration);
  void RCUpdate(RemoteService::CameraHandlerUpdate updatedClass) override;

  // The step added per didozi to a glide's length, by the goal's force.
  static float GetForceOffset(float goalForce);
  // One glide for m didozi after `count` glides: its length, direction and duration.
  struct Glide {
    float length;
    engine::Vector3 direction;
    float duration;
  };
  Glide ComputeGlide(float goalForce, float m, int count) const;
  // A glide's move from the rig's height, cut short so that the camera, `lift` above the rig,
  // climbs no higher than `ceiling` (all of it, its depth too, so the camera keeps its angle).
  static engine::Vector3 CappedStep(const Glide& glide, float rigY, float lift, float ceiling);
  // Coins for a peak: peak x score multiplier x end multiplier in single precision, truncated.
  static int CoinsFor(float peak, float scoreMultiplier, int multiplyBy);

  static void Reflect(engine::TypeInfo<CameraHandler>& t) {
    t.Field("smoothTime", &CameraHandler::smoothTime).Remote("SmoothTime", 0, 10)
        .Field("pullbackDirection", &CameraHandler::pullbackDirection).Remote("PullbackDirection", -100, 100)
        .Field("pullbackForce", &CameraHandler::pullbackForce).Remote("PullbackForce", 0, 1000)
        .Field("maxPullbackForce", &CameraHandler::maxPullbackForce)
        .Field("minPullbackDuration", &CameraHandler::minPullbackDuration).Remote("MinPullbackDuration", 0, 10)
        .Field("maxPullbackDuration", &CameraHandler::maxPullbackDuration).Remote("MaxPullbackDuration", 0, 10)
        .Field("isExecuteInUpdate", &CameraHandler::isExecuteInUpdate)
        .Field("hFov", &CameraHandler::hFov)
        .Field("particleEffectCamera", &CameraHandler::particleEffectCamera)
        .Field("ui_ParticleEffectCamera", &CameraHandler::ui_ParticleEffectCamera)
        .Field("pullbackMaxCount", &CameraHandler::pullbackMaxCount);
  }
  void DumpState(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  void ApplyFieldOfView();
  void PullingBackCamera(float goalForce);
  void MoveToDesiredPosition();
  void TrackEruption();
  int DidoziCount() const;
  // The camera's height above the rig (its animator moves it under the rig).
  float CameraLift() const;
  void HoldAtPeak();

  float smoothTime = 0.2f;
  engine::Vector3 pullbackDirection{0.0f, 1.0f, 1.0f};
  float pullbackForce = 50.0f;
  float maxPullbackForce = 20.0f;
  float minPullbackDuration = 0.3f;
  float maxPullbackDuration = 0.1f;
  bool isExecuteInUpdate = false;
  float hFov = 35.0f;
  engine::Ref<engine::Camera> particleEffectCamera;
  engine::Ref<engine::Camera> ui_ParticleEffectCamera;
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Transform> target;
  engine::Vector3 initialPosition;
  engine::Vector3 currentVelocity;
  float currentSmoothTime = 0.2f;
  float highestPoint = std::numeric_limits<float>::lowest();
  std::function<int(float)> coinsAtPeak;
  Tavo::Helper::CoroutineRunPtr glideRoutine;
  int pullbackCount = 0;
  int pullbackMaxCount = 30;
};

}  // namespace Tavo::HyperCasualGame::CameraView
