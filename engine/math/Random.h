#pragma once
// The process-wide random generator, as the usual engine's Random: xoshiro128** seeded
// through splitmix64. For a given seed the sequence is the same on every platform and
// compiler (integer arithmetic, IEEE division and square roots only, no trigonometry).
// At start-up it is seeded from the clock and std::random_device; InitState(seed) makes the
// run reproducible (tests, bots, replays). Not thread-safe: use it from the main thread.
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Random {
 public:
  // The whole generator state; save it with GetState and put it back with SetState.
  struct State {
    uint32_t s[4] = {0, 0, 0, 0};
    friend constexpr bool operator==(const State&, const State&) = default;
  };

  static void InitState(uint32_t seed);
  static State GetState();
  static void SetState(const State& state);

  // The next raw 32 bits.
  static uint32_t NextUInt();

  // Uniform in [0, 1], both ends included.
  static float value();
  // Uniform in [minInclusive, maxInclusive] (either order).
  static float Range(float minInclusive, float maxInclusive);
  // Uniform in [minInclusive, maxExclusive), unbiased; minInclusive when max <= min.
  static int Range(int minInclusive, int maxExclusive);

  // Uniform inside the unit sphere / circle (length <= 1).
  static Vector3 insideUnitSphere();
  static Vector2 insideUnitCircle();
  // Uniform on the unit sphere (length 1).
  static Vector3 onUnitSphere();
  // A uniformly distributed random rotation; rotation() is the same distribution.
  static Quaternion rotationUniform();
  static Quaternion rotation();

  // A colour from HSV and alpha ranges (each picked uniformly, in this order: h, s, v, a).
  static Color ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f,
                        float saturationMax = 1.0f, float valueMin = 0.0f, float valueMax = 1.0f,
                        float alphaMin = 1.0f, float alphaMax = 1.0f);
};

}  // namespace engine
