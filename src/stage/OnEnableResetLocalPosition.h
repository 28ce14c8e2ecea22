#pragma once
// Puts its object back on its parent's origin whenever it becomes active (pooled pieces that
// moved while they were out).
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Stage {

class OnEnableResetLocalPosition : public engine::MonoBehaviour {
 public:
  static void Reflect(engine::TypeInfo<OnEnableResetLocalPosition>&) {}

 protected:
  void OnEnable() override;
};

}  // namespace Tavo::HyperCasualGame::Stage
