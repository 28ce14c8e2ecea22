#pragma once
// The music, sound-effect and vibration switches, loaded from the store ("IsBGM", "IsSFX",
// "IsVibration": 1 on, 0 off, missing on).
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Setting {

class SettingHandler : public engine::MonoBehaviour {
 public:
  bool IsBGM() const { return isBGM; }
  bool IsSFX() const { return isSFX; }
  bool IsVibration() const { return isVibration; }
  static void Reflect(engine::TypeInfo<SettingHandler>&) {}

 protected:
  void Awake() override;

 private:
  bool isBGM = true;
  bool isSFX = true;
  bool isVibration = true;
};

}  // namespace Tavo::HyperCasualGame::Setting
