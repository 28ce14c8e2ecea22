#pragma once
// A test screen: four buttons "Rope Length 3" to "Rope Length 6" made from the first child;
// they do nothing yet.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Debugging {

class RopeSelection : public engine::MonoBehaviour {
 public:
  static void Reflect(engine::TypeInfo<RopeSelection>&) {}

 protected:
  void Start() override;
};

}  // namespace Tavo::HyperCasualGame::Debugging
