#pragma once
// A button with an on and an off look. Each click flips isOn, shows the matching sprite on the
// target image (onSprite / offSprite, when set) and the `graphic` object only while on, then
// raises onValueChanged with the new state and makes the calls wired in the scene file
// ("onValueChanged": [...]); a wired call without an argument of its own that names a bool
// method receives the new state.
#include "engine/assets/Assets.h"
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"

namespace engine {

class GameObject;

class Toggle : public Button {
 public:
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Sets the state; with notify, raises onValueChanged and the wired calls when it changed.
  void SetIsOn(bool on, bool notify = true);
  std::vector<PersistentCall>& onValueChangedCalls() { return onValueChangedCalls_; }

  void OnEnable() override;
  void OnFieldsChanged() override;

  static void Reflect(TypeInfo<Toggle>& t) {
    Button::Reflect(t);
    t.Field("isOn", &Toggle::isOn_);
    t.Field("onSprite", &Toggle::onSprite_);
    t.Field("offSprite", &Toggle::offSprite_);
    t.Field("graphic", &Toggle::graphic_);
    t.Field("onValueChanged", &Toggle::onValueChangedCalls_);
  }

 protected:
  void Clicked() override;

 private:
  void ApplyLook();
  bool isOn_ = true;
  mutable AssetRef<Sprite> onSprite_;
  mutable AssetRef<Sprite> offSprite_;
  Ref<GameObject> graphic_;
  std::vector<PersistentCall> onValueChangedCalls_;
};

}  // namespace engine
