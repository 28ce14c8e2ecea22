#include "camera_view/CameraHandler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "character/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "roles/IGameManager.h"
#include "helper/MathHelper.h"
#include "helper/CoroutineHelper.h"
#include "audio/VibrationHandler.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::CameraView::CameraHandler)

namespace Tavo::HyperCasualGame::CameraView {

using Helper::CoroutineHelper;

void CameraHandler::Awake() {
  cam = GetComponentInChildren<engine::Camera>(true);
  if (IGameManager* gm = IGameManager::sSingleton())
    if (auto* player = gm->Found<Character::PlayerController>()) target = &player->transform();
  if (!target)
    if (engine::GameObject* player = engine::GameObject::FindWithTag("Player"))
      if (auto* pc = player->GetComponentInChildren<Character::PlayerController>(true)) target = &pc->transform();
  if (cam) animator = cam->GetComponentInParent<engine::Animator>();
  if (target) initialPosition = transform().position() - target->position();
  currentSmoothTime = smoothTime;
  ApplyFieldOfView();
}

void CameraHandler::ApplyFieldOfView() {
  if (!cam) return;
  const int w = cam->pixelWidth();
  const int h = cam->pixelHeight();
  // A camera without a size yet would give a division by zero or a negative angle.
  if (w <= 0 || h <= 0) return;
  // Dividing by the aspect ratio widens the view on narrow screens: 35 at 1080 x 1920 gives 35 /
  // 0.5625, about 62.2.
  cam->SetFieldOfView(hFov / (static_cast<float>(w) / static_cast<float>(h)));
}

int CameraHandler::DidoziCount() const {
  IGameManager* gm = IGameManager::sSingleton();
  const Character::PlayerController* player = gm ? gm->Found<Character::PlayerController>() : nullptr;
  return player ? player->DidoziCollected() : 0;
}

void CameraHandler::FixedUpdate() {
  if (isExecuteInUpdate) ApplyFieldOfView();
  IGameManager* gm = IGameManager::sSingleton();
  if (!gm || gm->GameState() != GameState::EndAnimation) {
    MoveToDesiredPosition();
    return;
  }
  TrackEruption();
}

void CameraHandler::MoveToDesiredPosition() {
  if (!target) return;
  const engine::Vector3 t = target->position();
  // The target's x is replaced by zero, so its sideways movement does not reach the camera.
  const engine::Vector3 desired = engine::Vector3{0.0f, t.y, t.z} + initialPosition;
  // currentVelocity is updated by each call and must persist between steps for the motion to stay
  // smooth. The fixed delta matches the caller, FixedUpdate.
  transform().SetPosition(engine::Vector3::SmoothDamp(transform().position(), desired, currentVelocity,
                                                      currentSmoothTime, std::numeric_limits<float>::infinity(),
                                                      engine::Time::fixedDeltaTime()));
}

int CameraHandler::CoinsFor(float peak, float scoreMultiplier, int multiplyBy) {
  // In float as it always was (the coins of a run must not change by a rounding); an overflow
  // to infinity saturates.
  return Helper::MathHelper::ClampCoins(peak * scoreMultiplier * static_cast<float>(multiplyBy));
}

void CameraHandler::TrackEruption() {
  if (!target) return;
  IGameManager* gm = IGameManager::sSingleton();
  Audio::VibrationHandler* vibration = gm ? gm->Found<Audio::VibrationHandler>() : nullptr;
  const float y = target->position().y;
  if (y >= highestPoint) {
    if (vibration) vibration->Vibrate(1519, 10000);
    highestPoint = y;
    return;
  }
  // The eruption has begun to fall: this is its peak.
  if (vibration) vibration->StopVibration();
  HoldAtPeak();
  const int coins = coinsAtPeak ? coinsAtPeak(highestPoint) : 0;
  CoroutineHelper::WaitFor(2.0f, [coins] {
    if (IGameManager* manager = IGameManager::sSingleton()) manager->ResultScreen(coins);
  });
  SetEnabled(false);
  if (animator) animator->SetSpeed(0.0f);
  engine::Log::Debug("highest point " + std::to_string(highestPoint));
}

void CameraHandler::PullbackCamera(engine::Transform* newTarget, float goalForce, std::function<int(float)> atPeak) {
  SetEnabled(true);
  target = newTarget;
  coinsAtPeak = std::move(atPeak);
  PullingBackCamera(goalForce);
}

float CameraHandler::GetForceOffset(float goalForce) {
  static constexpr float kBounds[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
  static constexpr float kOffsets[] = {0.0f, 0.015f, 0.035f, 0.045f, 0.055f, 0.065f, 0.075f, 0.085f, 0.095f, 0.105f};
  // The first bound not below the force decides: 0.35 falls under 0.4 and gives 0.045. A force
  // above 1 matches none and gives 0.
  for (std::size_t i = 0; i < std::size(kBounds); ++i)
    if (goalForce <= kBounds[i]) return kOffsets[i];
  return 0.0f;
}

CameraHandler::Glide CameraHandler::ComputeGlide(float g, float m, int count) const {
  Glide glide;
  // maxPullbackForce caps the length: with the default 50 and 20, each glide is 20 long for
  // non-negative inputs.
  glide.length = std::min(pullbackForce + g * m * GetForceOffset(g), maxPullbackForce);
  // The rise flattens as glides add up: at force 0.5 the second term is 0.825 for count 0 and 0.81
  // for count 30.
  const float h = std::min(pullbackDirection.y + 0.00035f * m, g * (0.75f - 0.001f * static_cast<float>(count)) + 0.45f);
  glide.direction = {pullbackDirection.x, h, pullbackDirection.z};
  if (count > pullbackMaxCount) glide.direction.z = 0.0f;
  // maxPullbackDuration acts as the lower limit here: with defaults, 100 didozi give 0.265
  // seconds, and large counts stop at 0.1.
  glide.duration = std::max(minPullbackDuration - 0.00035f * m, maxPullbackDuration);
  return glide;
}

void CameraHandler::PullingBackCamera(float goalForce) {
  if (!enabled()) return;
  const Glide glide = ComputeGlide(goalForce, static_cast<float>(DidoziCount()), pullbackCount);
  pullbackCount += 1;
  const engine::Vector3 from = transform().position();
  // The eruption's height so far; before the first tracking step, the burst's own.
  const float ceiling = std::max(highestPoint, target ? target->position().y : highestPoint);
  const engine::Vector3 step = CappedStep(glide, from.y, CameraLift(), ceiling);
  engine::Ref<CameraHandler> self(this);
  glideRoutine = CoroutineHelper::LerpFromTo(
      transform(), from, from + step, glide.duration,
      [self, goalForce] {
        if (self) self->PullingBackCamera(goalForce);
      },
      engine::Vector3::zero, true, engine::Space::World);
}

engine::Vector3 CameraHandler::CappedStep(const Glide& glide, float rigY, float lift, float ceiling) {
  const engine::Vector3 step = glide.direction * glide.length;
  const float room = ceiling - lift - rigY;
  if (step.y <= room) return step;
  return room <= 0.0f ? engine::Vector3::zero : step * (room / step.y);
}

float CameraHandler::CameraLift() const {
  return cam ? cam->transform().position().y - transform().position().y : 0.0f;
}

void CameraHandler::HoldAtPeak() {
  // The glide under way was aimed at where the eruption was when it began; the last stretch
  // puts the camera level with the peak, with a short shake as the cola tops out.
  if (glideRoutine) glideRoutine->StopCoroutine();
  glideRoutine.reset();
  const engine::Vector3 from = transform().position();
  const engine::Vector3 hold{from.x, highestPoint - CameraLift(), from.z};
  constexpr float kSettle = 0.25f;
  constexpr float kShake = 0.45f;
  constexpr float kAmplitude = 0.3f;
  engine::Ref<CameraHandler> self(this);
  auto place = [self, from, hold](float elapsed) {
    if (!self) return;
    const float s = std::min(1.0f, elapsed / kSettle);
    const float eased = s * s * (3.0f - 2.0f * s);
    const float fade = std::max(0.0f, 1.0f - elapsed / kShake);
    const float a = kAmplitude * fade * fade;
    const engine::Vector3 shake{a * std::sin(elapsed * 71.0f), a * std::sin(elapsed * 53.0f + 1.3f), 0.0f};
    self->transform().SetPosition(engine::Vector3::Lerp(from, hold, eased) + shake);
  };
  glideRoutine = CoroutineHelper::WaitFor(kShake, [self, hold] {
    if (self) self->transform().SetPosition(hold);
  }, place);
}

void CameraHandler::StandAt(float y, float z, float duration) {
  const engine::Vector3 from = transform().position();
  glideRoutine = CoroutineHelper::LerpFromTo(transform(), from, {from.x, y, z}, duration, nullptr,
                                             engine::Vector3::zero, true, engine::Space::World);
}

void CameraHandler::RCUpdate(RemoteService::CameraHandlerUpdate u) {
  // The follow keeps the smooth time it took at creation.
  u.ApplyTo(*this);
}

void CameraHandler::DumpState(nlohmann::json& out) const {
  out["highestPoint"] = highestPoint;
  out["pullbackCount"] = pullbackCount;
  out["fieldOfView"] = cam ? cam->fieldOfView() : 0.0f;
}

}  // namespace Tavo::HyperCasualGame::CameraView
