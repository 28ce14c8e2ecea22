#pragma once
// Frame and game time, read from the running runtime. The clock is injected: the app uses the
// real clock, tests and headless runs a fixed frame time, so "N frames of 1/60 s" is exact.

namespace engine {

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float v);
  static float fixedUnscaledDeltaTime();
  static float time();              // game time: sum of scaled frame times
  static double timeAsDouble();
  static float fixedTime();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static float timeScale();
  static void SetTimeScale(float v);
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float v);
  static float smoothDeltaTime();
  static int frameCount();
  static bool inFixedTimeStep();
};

}  // namespace engine
