/*
 * Stops a batch of coroutine handles, skipping null entries.
 */
#include "helper/ListExtensions.h"

namespace Tavo::Helper {

void ListExtensions::StopAllCoroutineRun(const std::vector<CoroutineRunPtr>& list) {
  for (const auto& run : list)
    if (run) run->StopCoroutine();
}

}  // namespace Tavo::Helper
