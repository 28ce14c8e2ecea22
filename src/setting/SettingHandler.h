#pragma once
// The music, sound-effect and vibration switches: loaded from the store when the handler is
// created ("IsBGM", "IsSFX", "IsVibration": 1 on, anything else off, missing on), applied to
// audio, and stored at once on every change.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"
#include "setting/SettingType.h"

namespace Tavo::HyperCasualGame::Setting {

class SettingHandler : public engine::MonoBehaviour {
 public:
  bool IsBGM() const { return isBGM; }
  bool IsSFX() const { return isSFX; }
  bool IsVibration() const { return isVibration; }
  bool IsOn(SettingType type) const;

  void LoadSettingToLocal();
  void SaveSetting(SettingType settingType, bool isOn);

  static void Reflect(engine::TypeInfo<SettingHandler>&) {}

 protected:
  void Awake() override;

 private:
  bool isBGM = true;
  bool isSFX = true;
  bool isVibration = true;
};

}  // namespace Tavo::HyperCasualGame::Setting
