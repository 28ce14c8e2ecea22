/*
 * Keeps each vibration request in order and tracks a running flag that a test can read. No time
 * passes here: once set, the flag stays true until Cancel, whatever the duration asked for.
 */
#pragma once
// A vibrator for tests: records every request.
#include <cstdint>
#include <vector>

#include "engine/platform/Vibrator.h"

namespace engine {

class FakeVibrator : public Vibrator {
 public:
  bool HasVibrator() override { return hasVibrator; }
  void Vibrate(std::int64_t milliseconds) override {
    durations.push_back(milliseconds);
    running = true;
  }
  // patterns[i] and repeats[i] belong to the same call.
  void Vibrate(const std::vector<std::int64_t>& pattern, int repeat) override {
    patterns.push_back(pattern);
    repeats.push_back(repeat);
    running = true;
  }
  void Cancel() override {
    ++cancelCount;
    running = false;
  }

  bool hasVibrator = true;
  bool running = false;
  std::vector<std::int64_t> durations;
  std::vector<std::vector<std::int64_t>> patterns;
  std::vector<int> repeats;
  int cancelCount = 0;
};

}  // namespace engine
