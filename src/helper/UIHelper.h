#pragma once

namespace Tavo::Helper {

class UIHelper {
 public:
  UIHelper() = delete;
  // Whether the pointer (mouse or first touch) is over a user-interface object on that layer.
  static bool IsHittingUILayer(int layerIndex);
};

}  // namespace Tavo::Helper
