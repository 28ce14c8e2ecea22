#include "setting/ToggleSetting.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "roles/IGameManager.h"
#include "roles/IUIHandler.h"
#include "helper/CoroutineHelper.h"
#include "setting/SettingHandler.h"
#include "setting/TextureChange.h"

namespace Tavo::HyperCasualGame::Setting {

void ToggleSetting::Start() {
  textureChange = GetComponent<TextureChange>();
  if (textureChange) textureChange->OnToggleEvent().Subscribe(this, &ToggleSetting::Toggle);
  IGameManager* gm = IGameManager::sSingleton();
  const Setting::SettingHandler* settings = gm ? gm->Found<Setting::SettingHandler>() : nullptr;
  const bool value = settings ? settings->IsOn(settingType) : true;
  // A frame later, so that the picture has subscribed whichever of the two started first.
  engine::Ref<ToggleSetting> self(this);
  initCR = Helper::CoroutineHelper::WaitNextFrame([self, value] {
    if (self) self->onInitializeEvent.Invoke(value);
  });
}

void ToggleSetting::OnDestroy() {
  // Ends the subscription made in Start, so that the picture cannot call a destroyed button.
  if (textureChange) textureChange->OnToggleEvent().Unsubscribe(this, &ToggleSetting::Toggle);
}

void ToggleSetting::Toggle(bool isEnable) {
  IGameManager* gm = IGameManager::sSingleton();
  HyperCasualGame::IUIHandler* ui = gm ? gm->UIHandler() : nullptr;
  if (!ui) return;
  switch (settingType) {
    case SettingType::BGM: ui->EnableBGM(isEnable); break;
    case SettingType::SFX: ui->EnableSFX(isEnable); break;
    case SettingType::Vibration: ui->EnableVibration(isEnable); break;
  }
}

}  // namespace Tavo::HyperCasualGame::Setting

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Setting::ToggleSetting)
