// Must not compile: a string has no interpolation, and the routine that would hand one on each
// frame is refused by the compiler (naming the concept), not left to log at run time.
#include <string>

#include "helper/CoroutineHelper.h"

void Probe() {
  Tavo::Helper::CoroutineHelper::LerpWithinSeconds<std::string>("a", "b", 1.0f, [](std::string) {});
}
