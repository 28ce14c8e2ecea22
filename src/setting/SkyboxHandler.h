#pragma once
// The sky behind the stage, which moves on every few stages.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"
#include "services/IRemoteConfigUpdate.h"
#include "services/SkyboxHandlerUpdate.h"

namespace Tavo::HyperCasualGame {

class SkyboxHandler : public engine::MonoBehaviour, public IRemoteConfigUpdate<RemoteService::SkyboxHandlerUpdate> {
 public:
  // Takes effect the next time the handler starts, not at once.
  void RCUpdate(RemoteService::SkyboxHandlerUpdate updatedClass) override {
    isUseSkybox = updatedClass.IsUseSkybox();
    changeOnceEveryStage = updatedClass.ChangeOnceEveryStage();
  }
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
