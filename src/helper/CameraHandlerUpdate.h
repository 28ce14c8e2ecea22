/*
 * Carries five camera values together as one object, filled at construction and read through
 * getters that return copies. With no setters, a value changes only when a whole object is
 * assigned over it.
 */
#pragma once
// The camera rig's remote tuning values.
#include "engine/math/Vector3.h"

namespace Tavo::HyperCasualGame::RemoteService {

class CameraHandlerUpdate {
 public:
  CameraHandlerUpdate() = default;
  // Takes the values as given, without checking that the minimum is below the maximum. The last
  // three are all floats, so swapped arguments still compile.
  CameraHandlerUpdate(float smoothTime, engine::Vector3 pullbackDirection, float pullbackForce,
                      float minPullbackDuration, float maxPullbackDuration)
      : smoothTime(smoothTime),
        pullbackDirection(pullbackDirection),
        pullbackForce(pullbackForce),
        minPullbackDuration(minPullbackDuration),
        maxPullbackDuration(maxPullbackDuration) {}

  float SmoothTime() const { return smoothTime; }
  engine::Vector3 PullbackDirection() const { return pullbackDirection; }
  float PullbackForce() const { return pullbackForce; }
  float MinPullbackDuration() const { return minPullbackDuration; }
  float MaxPullbackDuration() const { return maxPullbackDuration; }

 private:
  float smoothTime = 0;
  engine::Vector3 pullbackDirection;
  float pullbackForce = 0;
  float minPullbackDuration = 0;
  float maxPullbackDuration = 0;
};

}  // namespace Tavo::HyperCasualGame::RemoteService
