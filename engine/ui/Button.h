#pragma once
// A pressable UI element. A press goes to the first button among the top-most raycast
// target's object and its parents; the button clicks when the pointer is released over the
// same button (headless taps too). While held it tints its target graphic with pressedColor;
// not interactable, with disabledColor. A click raises onClick, then makes the calls wired in
// the scene file ("onClick": [{"target", "type", "method", "arg"}], see PersistentCall).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PersistentCall.h"

namespace engine {

class Graphic;

struct ColorBlock {
  Color normalColor = Color::white;
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;

  static void Reflect(TypeInfo<ColorBlock>& t) {
    t.Field("normalColor", &ColorBlock::normalColor);
    t.Field("pressedColor", &ColorBlock::pressedColor);
    t.Field("disabledColor", &ColorBlock::disabledColor);
    t.Field("colorMultiplier", &ColorBlock::colorMultiplier);
  }
};

class Button : public Behaviour {
 public:
  enum class Transition { None = 0, ColorTint = 1 };

  // Raised on each click. Subscribe in code (onClick.Subscribe(...)).
  Event<> onClick;
  // The calls wired in the scene file, made after onClick's subscribers.
  std::vector<PersistentCall>& onClickCalls() { return onClickCalls_; }
  // Raised before a click reaches any button's own onClick: one place for a click sound.
  static Event<Button&>& anyClick();

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // The graphic the transitions tint: the one set, else the first on this object.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& c) { colors_ = c; UpdateTint(); }
  Transition transition() const { return transition_; }
  void SetTransition(Transition t) { transition_ = t; UpdateTint(); }
  bool isPressed() const { return pressed_; }
  // Whether a click now would be taken: active, enabled and interactable.
  bool IsInteractable() const;

  // Pointer events, called by the event system.
  void OnPointerDown();
  void OnPointerUp();
  void OnPointerClick();

  void OnEnable() override;
  void OnDisable() override;
  void OnFieldsChanged() override;

  template <class T>
  static void Reflect(T& t) {
    t.Field("interactable", &Button::interactable_);
    t.Field("targetGraphic", &Button::targetGraphic_);
    t.Field("transition", &Button::transition_);
    t.Field("colors", &Button::colors_);
    t.Field("onClick", &Button::onClickCalls_);
  }

 protected:
  // What a click does beyond raising the events (a toggle flips first).
  virtual void Clicked();

 private:
  void UpdateTint();
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  std::vector<PersistentCall> onClickCalls_;
  bool pressed_ = false;
};

}  // namespace engine
