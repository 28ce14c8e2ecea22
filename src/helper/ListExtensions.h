#pragma once
#include <memory>
#include <vector>

#include "helper/CoroutineRun.h"

namespace Tavo::Helper {

class ListExtensions {
 public:
  ListExtensions() = delete;
  // Stops each handle of the list in order.
  static void StopAllCoroutineRun(const std::vector<CoroutineRunPtr>& list);
};

}  // namespace Tavo::Helper
