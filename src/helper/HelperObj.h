#pragma once
// The persistent host of every routine the helper library starts.
#include "helper/ComponentSingleton.h"

namespace Tavo::Helper {

class HelperObj : public ComponentSingleton<HelperObj> {
 public:
  static void Reflect(engine::TypeInfo<HelperObj>&) {}

 protected:
  void Awake() override;
};

}  // namespace Tavo::Helper
