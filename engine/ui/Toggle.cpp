/*
 * Keeps an on/off state and the visuals that follow it: SetIsOn updates the look before it tells
 * listeners, and enabling reapplies the look without raising anything.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"

namespace engine {

void Toggle::ApplyLook() {
  if (auto* image = dynamic_cast<Image*>(targetGraphic())) {
    auto find = [](const std::string& key) { return Sprite::Find(key); };
    Sprite* s = ResolveAssetRef(isOn_ ? onSprite_ : offSprite_, find);
    // With no sprite for this state, the image keeps the one it has.
    if (s) image->SetSprite(s);
  }
  if (graphic_) graphic_->SetActive(isOn_);
}

void Toggle::SetIsOn(bool on, bool notify) {
  // Setting the current state again raises nothing, so a listener may safely repeat it.
  if (on == isOn_) return;
  isOn_ = on;
  ApplyLook();
  if (!notify) return;
  onValueChanged.Invoke(isOn_);
  CallArg state;
  state.kind = CallArgKind::Bool;
  state.boolValue = isOn_;
  InvokeAll(onValueChangedCalls_, &state);
}

void Toggle::Clicked() {
  // Flip first, so that onClick listeners read the new state.
  SetIsOn(!isOn_);
  Button::Clicked();
}

void Toggle::OnEnable() {
  Button::OnEnable();
  ApplyLook();
}

void Toggle::OnFieldsChanged() {
  Button::OnFieldsChanged();
  ReportBrokenCalls(onValueChangedCalls_, *this, "onValueChanged", CallArgKind::Bool);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Toggle)
