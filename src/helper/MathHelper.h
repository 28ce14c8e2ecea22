#pragma once
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Tavo::Helper {

class MathHelper {
 public:
  MathHelper() = delete;
  // Each component uniform between the matching components of min and max.
  static engine::Vector3 RandomVector(const engine::Vector3& min, const engine::Vector3& max);
  // Euler angles, each a whole number of degrees from 0 to 358.
  static engine::Vector3 RandomRotation();
  static engine::Color RandomColor();
  static engine::Vector3 Abs(const engine::Vector3& vect);
  // Folds an angle by 359 degrees (not 360): the roulette's wheel is measured this way.
  static float Get360Angle(float angle);
  static float RotatedAngle(bool isClockwise, float prevDegree, float currentDegree);
  // Brings an angle into [0, 360).
  static float ClampAngle(float _Angle);
  // Damps each Euler angle towards the target; the velocity's components are per axis.
  static engine::Quaternion SmoothDampQuaternion(const engine::Quaternion& current, const engine::Quaternion& target,
                                                 engine::Vector3& currentVelocity, float smoothTime);
  // Coins and gold are kept in the store's int: a sum or product of them saturates at
  // [0, INT_MAX] (NaN is 0), so no payout is negative and no gold total wraps.
  static int ClampCoins(double coins);
  static engine::Vector3 SmoothDampEuler(const engine::Vector3& current, const engine::Vector3& target,
                                         engine::Vector3& currentVelocity, float smoothTime);
};

}  // namespace Tavo::Helper
