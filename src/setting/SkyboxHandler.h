#pragma once
// The sky behind the stage: every `changeOnceEveryStage` stages the scene's sky moves on to the
// next of the designed list, wrapping round at its end. Chosen once, when the scene starts;
// remote tuning takes effect at the next start.
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Material.h"
#include "remote_tuning/IRemoteConfigUpdate.h"

namespace Tavo::HyperCasualGame::Setting {

class SkyboxHandler : public engine::MonoBehaviour, public IRemoteConfigUpdate<RemoteService::SkyboxHandlerUpdate> {
 public:
  bool IsUseSkybox() const { return isUseSkybox; }
  int ChangeOnceEveryStage() const { return changeOnceEveryStage; }

  // Shows the sky of the current stage; nothing while skies are not used.
  void ChangeSkyboxFloor();
  // The sky of a stage among `skyCount` skies, each lasting `changeOnceEveryStage` stages.
  static int SkyIndexOf(int stage, int changeOnceEveryStage, int skyCount);
  void RCUpdate(RemoteService::SkyboxHandlerUpdate updatedClass) override;

  static void Reflect(engine::TypeInfo<SkyboxHandler>& t) {
    t.Field("isUseSkybox", &SkyboxHandler::isUseSkybox).Remote("IsUseSkybox")
        .Field("defaultSkyboxIndex", &SkyboxHandler::defaultSkyboxIndex)
        .Field("changeOnceEveryStage", &SkyboxHandler::changeOnceEveryStage).Remote("ChangeOnceEveryStage", 0, 1000)
        .Field("skyboxList", &SkyboxHandler::skyboxList);
  }

 protected:
  void Start() override;

 private:
  void SetSky(int index);

  bool isUseSkybox = false;
  int defaultSkyboxIndex = 0;
  int changeOnceEveryStage = 5;
  std::vector<engine::AssetRef<engine::Material>> skyboxList;
};

}  // namespace Tavo::HyperCasualGame::Setting
