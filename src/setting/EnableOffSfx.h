#pragma once
// A marker shown while sound effects are off (the muted badge of a sound button): it switches
// its object on when it is activated with effects off, and off when they are on.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Setting {

class EnableOffSfx : public engine::MonoBehaviour {
 public:
  static void Reflect(engine::TypeInfo<EnableOffSfx>&) {}

 protected:
  void OnEnable() override;
};

}  // namespace Tavo::HyperCasualGame::Setting
