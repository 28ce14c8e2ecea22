#pragma once
#include <vector>

#include "engine/ui/EventSystem.h"

namespace Tavo::Helper {

class UIHelper {
 public:
  UIHelper() = delete;
  // Whether the pointer (mouse or first touch) is over a user-interface object on that layer.
  // Nothing is cast when the pointer is over no user interface at all.
  static bool IsHittingUILayer(int layerIndex);

 private:
  static std::vector<engine::RaycastResult>& Hits();
};

}  // namespace Tavo::Helper
