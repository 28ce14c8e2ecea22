#include "setting/SettingHandler.h"

#include "audio/AudioHandler.h"
#include "engine/audio/AudioListener.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "roles/IGameManager.h"

namespace Tavo::HyperCasualGame::Setting {

namespace {

const char* Key(SettingType type) {
  switch (type) {
    case SettingType::BGM: return "IsBGM";
    case SettingType::SFX: return "IsSFX";
    case SettingType::Vibration: return "IsVibration";
  }
  return "IsSFX";
}

bool Load(SettingType type) {
  const char* key = Key(type);
  return !engine::PlayerPrefs::HasKey(key) || engine::PlayerPrefs::GetInt(key) == 1;
}

// The music switch reaches the audio handler once it has one.
template <class Audio>
void EnableBGMOn(Audio* audio, bool isOn) {
  // The check has to sit in a template: there a missing EnableBGM just drops the call, while in
  // ordinary code it would not compile.
  if constexpr (requires { audio->EnableBGM(isOn); }) audio->EnableBGM(isOn);
}

void ApplyBGM(bool isOn) {
  IGameManager* gm = IGameManager::sSingleton();
  if (Audio::AudioHandler* audio = gm ? gm->Found<Audio::AudioHandler>() : nullptr) EnableBGMOn(audio, isOn);
}

}  // namespace

void SettingHandler::Awake() { LoadSettingToLocal(); }

bool SettingHandler::IsOn(SettingType type) const {
  switch (type) {
    case SettingType::BGM: return isBGM;
    case SettingType::SFX: return isSFX;
    case SettingType::Vibration: return isVibration;
  }
  return isSFX;
}

void SettingHandler::LoadSettingToLocal() {
  isBGM = Load(SettingType::BGM);
  isSFX = Load(SettingType::SFX);
  isVibration = Load(SettingType::Vibration);
  ApplyBGM(isBGM);
  engine::AudioListener::SetPause(!isSFX);
}

void SettingHandler::SaveSetting(SettingType settingType, bool isOn) {
  engine::PlayerPrefs::SetInt(Key(settingType), isOn ? 1 : 0);
  engine::PlayerPrefs::Save();
  switch (settingType) {
    case SettingType::SFX:
      isSFX = isOn;
      // Pausing is the opposite of the switch: effects on means the listener runs.
      engine::AudioListener::SetPause(!isOn);
      break;
    case SettingType::BGM:
      isBGM = isOn;
      ApplyBGM(isOn);
      break;
    case SettingType::Vibration:
      isVibration = isOn;
      break;
  }
}

}  // namespace Tavo::HyperCasualGame::Setting

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Setting::SettingHandler)
