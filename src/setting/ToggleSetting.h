#pragma once
// A settings button: passes its picture's flips to the setting it stands for, and one frame
// after start tells the picture whether that setting is on.
#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "helper/CoroutineRun.h"
#include "setting/SettingType.h"

namespace Tavo::HyperCasualGame::Setting {

class TextureChange;

class ToggleSetting : public engine::MonoBehaviour {
 public:
  engine::Event<bool>& OnInitializeEvent() { return onInitializeEvent; }
  SettingType GetSettingType() const { return settingType; }

  // The new state of the switch, from the picture.
  void Toggle(bool isEnable);

  static void Reflect(engine::TypeInfo<ToggleSetting>& t) {
    t.Field("settingType", &ToggleSetting::settingType).Field("textureChange", &ToggleSetting::textureChange);
  }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  SettingType settingType = SettingType::SFX;
  engine::Ref<TextureChange> textureChange;
  engine::Event<bool> onInitializeEvent;
  Helper::CoroutineRunPtr initCR;
};

}  // namespace Tavo::HyperCasualGame::Setting
