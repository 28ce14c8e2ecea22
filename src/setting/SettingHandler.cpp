#include "setting/SettingHandler.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/store/PlayerPrefs.h"

namespace Tavo::HyperCasualGame::Setting {

namespace {
bool Load(const char* key) { return !engine::PlayerPrefs::HasKey(key) || engine::PlayerPrefs::GetInt(key) == 1; }
}  // namespace

void SettingHandler::Awake() {
  isBGM = Load("IsBGM");
  isSFX = Load("IsSFX");
  isVibration = Load("IsVibration");
}

}  // namespace Tavo::HyperCasualGame::Setting

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Setting::SettingHandler)
