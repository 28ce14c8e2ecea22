#include "helper/MathHelper.h"

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

namespace Tavo::Helper {

engine::Vector3 MathHelper::RandomVector(const engine::Vector3& min, const engine::Vector3& max) {
  const float x = engine::Random::Range(min.x, max.x);
  const float y = engine::Random::Range(min.y, max.y);
  const float z = engine::Random::Range(min.z, max.z);
  return {x, y, z};
}

engine::Vector3 MathHelper::RandomRotation() {
  // The integer range leaves out its upper bound, so 359 is never drawn.
  const int x = engine::Random::Range(0, 359);
  const int y = engine::Random::Range(0, 359);
  const int z = engine::Random::Range(0, 359);
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

engine::Color MathHelper::RandomColor() {
  const float r = engine::Random::value();
  const float g = engine::Random::value();
  const float b = engine::Random::value();
  return {r, g, b, 1.0f};
}

engine::Vector3 MathHelper::Abs(const engine::Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The result lies in [0, 359): -10 becomes 349 and 370 becomes 11. For -359 the first step gives
// 359, which the last fmod turns into 0.
float MathHelper::Get360Angle(float angle) {
  if (angle < 0.0f) angle = 359.0f - std::fabs(std::fmod(angle, 359.0f));
  return std::fmod(angle, 359.0f);
}

// Measures the way from the previous to the current angle in the given direction, adding a turn
// when it passes zero. Clockwise from 350 to 10 gives 10 + 359 - 350 = 19. Both angles should
// already be folded into one turn, as at most one turn is added.
float MathHelper::RotatedAngle(bool isClockwise, float prevDegree, float currentDegree) {
  if (isClockwise) return (prevDegree > currentDegree ? currentDegree + 359.0f : currentDegree) - prevDegree;
  return (prevDegree < currentDegree ? prevDegree + 359.0f : prevDegree) - currentDegree;
}

float MathHelper::ClampAngle(float _Angle) { return engine::Mathf::Repeat(_Angle, 360.0f); }

// The velocity is carried from call to call, so the caller keeps one vector for each damped
// rotation and passes it back unchanged.
engine::Vector3 MathHelper::SmoothDampEuler(const engine::Vector3& current, const engine::Vector3& target,
                                            engine::Vector3& currentVelocity, float smoothTime) {
  return {engine::Mathf::SmoothDampAngle(current.x, target.x, currentVelocity.x, smoothTime),
          engine::Mathf::SmoothDampAngle(current.y, target.y, currentVelocity.y, smoothTime),
          engine::Mathf::SmoothDampAngle(current.z, target.z, currentVelocity.z, smoothTime)};
}

// Damping runs on Euler angles, so the velocity is per axis in degrees, not a quaternion rate.
engine::Quaternion MathHelper::SmoothDampQuaternion(const engine::Quaternion& current,
                                                    const engine::Quaternion& target,
                                                    engine::Vector3& currentVelocity, float smoothTime) {
  return engine::Quaternion::Euler(
      SmoothDampEuler(current.eulerAngles(), target.eulerAngles(), currentVelocity, smoothTime));
}

int MathHelper::ClampCoins(double coins) {
  if (!(coins > 0)) return 0;
  constexpr int top = std::numeric_limits<int>::max();
  return coins >= static_cast<double>(top) ? top : static_cast<int>(coins);
}

}  // namespace Tavo::Helper
