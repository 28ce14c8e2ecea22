#pragma once
// A time of day or a delay, as the notification definitions hold it.
#include <cstdint>

#include "engine/reflect/TypeInfo.h"

namespace Tavo::Helper {

class Timer {
 public:
  Timer() = default;
  // Seconds of 60 or more carry into minutes, then minutes of 60 or more into hours.
  Timer(std::int32_t seconds, std::int32_t minutes, std::int32_t hours);

  std::int32_t Seconds() const { return seconds; }
  std::int32_t Minutes() const { return minutes; }
  std::int32_t Hours() const { return hours; }
  std::int64_t GetSeconds() const {
    return static_cast<std::int64_t>(seconds) + 60LL * minutes + 3600LL * hours;
  }

  static void Reflect(engine::TypeInfo<Timer>& t) {
    t.Field("seconds", &Timer::seconds).Field("minutes", &Timer::minutes).Field("hours", &Timer::hours);
  }

 private:
  std::int32_t seconds = 0;
  std::int32_t minutes = 0;
  std::int32_t hours = 0;
};

}  // namespace Tavo::Helper
