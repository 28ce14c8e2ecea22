#pragma once
// Switches a list of components on whenever its object becomes active.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Stage {

class OnEnableStartScript : public engine::MonoBehaviour {
 public:
  static void Reflect(engine::TypeInfo<OnEnableStartScript>& t) {
    t.Field("scriptList", &OnEnableStartScript::scriptList);
  }

 protected:
  void OnEnable() override;

 private:
  std::vector<engine::Ref<engine::Behaviour>> scriptList;
};

}  // namespace Tavo::HyperCasualGame::Stage
