#pragma once
// The picture of a settings button: the on picture as designed, the off picture
// (alternateSprite) while the setting is off. A press flips the picture and raises
// OnToggleEvent with the new state.
#include "engine/assets/Assets.h"
#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace Tavo::HyperCasualGame::Setting {

class ToggleSetting;

class TextureChange : public engine::MonoBehaviour {
 public:
  engine::Event<bool>& OnToggleEvent() { return onToggleEvent; }
  engine::Sprite* AlternateSprite() const;

  void Initialize(bool isEnable);
  // The button's press.
  void ToggleSprite();

  static void Reflect(engine::TypeInfo<TextureChange>& t) {
    t.Field("alternateSprite", &TextureChange::alternateSprite);
    t.Method("ToggleSprite", &TextureChange::ToggleSprite);
  }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  mutable engine::AssetRef<engine::Sprite> alternateSprite;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Sprite> defaultSprite;
  engine::Ref<ToggleSetting> toggleSetting;
  engine::Event<bool> onToggleEvent;
};

}  // namespace Tavo::HyperCasualGame::Setting
