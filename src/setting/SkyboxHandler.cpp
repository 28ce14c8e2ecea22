#include "setting/SkyboxHandler.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderSettings.h"
#include "roles/IGameManager.h"

namespace Tavo::HyperCasualGame::Setting {

void SkyboxHandler::Start() {
  if (isUseSkybox) SetSky(defaultSkyboxIndex);
  ChangeSkyboxFloor();
}

int SkyboxHandler::SkyIndexOf(int stage, int changeOnceEveryStage, int skyCount) {
  // A count of 0 (or a negative one from a bad remote value) keeps the first sky rather than
  // dividing by it; a negative stage counts as the first.
  if (skyCount <= 0) return -1;
  int index = stage <= 0 || changeOnceEveryStage <= 0 ? 0 : stage / changeOnceEveryStage;
  if (index >= skyCount) index %= skyCount;
  return index;
}

void SkyboxHandler::ChangeSkyboxFloor() {
  if (!isUseSkybox) return;
  IGameManager* gm = IGameManager::sSingleton();
  SetSky(SkyIndexOf(gm ? gm->Stage() : 0, changeOnceEveryStage, static_cast<int>(skyboxList.size())));
}

void SkyboxHandler::SetSky(int index) {
  if (index < 0 || index >= static_cast<int>(skyboxList.size())) {
    // An empty list or a default outside it: the scene's designed sky stays.
    engine::Log::Warning("SkyboxHandler: no sky " + std::to_string(index) + " among " +
                         std::to_string(skyboxList.size()));
    return;
  }
  if (engine::Material* sky = skyboxList[static_cast<std::size_t>(index)].get()) engine::RenderSettings::SetSkybox(sky);
}

void SkyboxHandler::RCUpdate(RemoteService::SkyboxHandlerUpdate updatedClass) {
  // The sky changes only the next time the handler starts.
  updatedClass.ApplyTo(*this);
}

}  // namespace Tavo::HyperCasualGame::Setting

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Setting::SkyboxHandler)
