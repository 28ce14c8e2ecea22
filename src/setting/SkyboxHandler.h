#pragma once
// The sky behind the stage, which moves on every few stages.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame {

class SkyboxHandler : public engine::MonoBehaviour {
 public:
  bool IsUseSkybox() const { return isUseSkybox; }
  int ChangeOnceEveryStage() const { return changeOnceEveryStage; }
  static void Reflect(engine::TypeInfo<SkyboxHandler>& t) {
    t.Field("isUseSkybox", &SkyboxHandler::isUseSkybox).Field("changeOnceEveryStage", &SkyboxHandler::changeOnceEveryStage);
  }

 private:
  bool isUseSkybox = false;
  int changeOnceEveryStage = 1;
};

}  // namespace Tavo::HyperCasualGame
