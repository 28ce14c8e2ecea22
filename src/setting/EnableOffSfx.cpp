#include "setting/EnableOffSfx.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "roles/IGameManager.h"
#include "setting/SettingHandler.h"

namespace Tavo::HyperCasualGame::Setting {

void EnableOffSfx::OnEnable() {
  IGameManager* gm = IGameManager::sSingleton();
  Setting::SettingHandler* settings = gm ? gm->Found<Setting::SettingHandler>() : nullptr;
  if (!settings) return;
  gameObject().SetActive(!settings->IsSFX());
}

}  // namespace Tavo::HyperCasualGame::Setting

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Setting::EnableOffSfx)
