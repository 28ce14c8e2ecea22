#pragma once
// Switches a list of components off whenever its object goes inactive.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Stage {

class OnDisableDisableScript : public engine::MonoBehaviour {
 public:
  static void Reflect(engine::TypeInfo<OnDisableDisableScript>& t) {
    t.Field("scriptList", &OnDisableDisableScript::scriptList);
  }

 protected:
  void OnDisable() override;

 private:
  std::vector<engine::Ref<engine::Behaviour>> scriptList;
};

}  // namespace Tavo::HyperCasualGame::Stage
