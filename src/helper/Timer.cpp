/*
 * Normalizes a seconds/minutes/hours triple at construction; 3,725 seconds become 1 hour, 2
 * minutes and 5 seconds.
 */
#include "helper/Timer.h"

namespace Tavo::Helper {

Timer::Timer(std::int32_t s, std::int32_t m, std::int32_t h) : seconds(s), minutes(m), hours(h) {
  if (seconds >= 60) {
    minutes += seconds / 60;
    seconds %= 60;
  }
  if (minutes >= 60) {
    hours += minutes / 60;
    minutes %= 60;
  }
}

}  // namespace Tavo::Helper
