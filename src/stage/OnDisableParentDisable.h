#pragma once
// Lets an obstacle switch off a whole group: DisableParent deactivates this object's parent.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Stage {

class OnDisableParentDisable : public engine::MonoBehaviour {
 public:
  void DisableParent();

  static void Reflect(engine::TypeInfo<OnDisableParentDisable>&) {}
};

}  // namespace Tavo::HyperCasualGame::Stage
