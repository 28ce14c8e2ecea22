#pragma once
// The game's one way to the device's vibrator (the engine's vibrator port): Android's vibrator
// service on a phone, a log line on the desktop, the fake in tests.
#include <cstdint>
#include <vector>

namespace Tavo::HyperCasualGame::Audio {

class Vibration {
 public:
  // A short default buzz.
  static void Vibrate();
  static void Vibrate(std::int64_t milliseconds);
  static void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);
  static bool HasVibrator();
  static void Cancel();
  // Whether this build runs on Android.
  static bool isAndroid();
};

}  // namespace Tavo::HyperCasualGame::Audio
