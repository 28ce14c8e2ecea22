#pragma once
// A label that shows the stage being played: "Stage 1" for the first.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Debugging {

class StageUI : public engine::MonoBehaviour {
 public:
  static void Reflect(engine::TypeInfo<StageUI>&) {}

 protected:
  void Start() override;
};

}  // namespace Tavo::HyperCasualGame::Debugging
