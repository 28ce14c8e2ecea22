/*
 * Turns pointer events and the interactable flag into a pressed state, a tint on the target
 * graphic and click notifications. UpdateTint derives the colour afresh from the current fields,
 * so each method changes its state first and calls it last.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {

Graphic* Button::targetGraphic() const {
  if (Graphic* g = targetGraphic_.get()) return g;
  return GetComponent<Graphic>();
}

void Button::SetInteractable(bool on) {
  interactable_ = on;
  if (!on) pressed_ = false;
  UpdateTint();
}

bool Button::IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

void Button::UpdateTint() {
  Graphic* g = targetGraphic();
  if (!g) return;
  if (transition_ != Transition::ColorTint) {
    // White clears a tint left from before the transition was switched away from ColorTint.
    g->CrossFadeColor(Color::white);
    return;
  }
  // Disabled wins over pressed.
  Color c = !interactable_ ? colors_.disabledColor : pressed_ ? colors_.pressedColor : colors_.normalColor;
  g->CrossFadeColor(c * colors_.colorMultiplier);
}

void Button::OnPointerDown() {
  if (!IsInteractable()) return;
  pressed_ = true;
  UpdateTint();
}

// Unlike the other two pointer handlers, this one has no interactable check, so a press is
// released even if the button was disabled meanwhile.
void Button::OnPointerUp() {
  pressed_ = false;
  UpdateTint();
}

void Button::OnPointerClick() {
  if (!IsInteractable()) return;
  Clicked();
}

void Button::Clicked() {
  anyClick().Invoke(*this);
  onClick.Invoke();
  InvokeAll(onClickCalls_);
}

Event<Button&>& Button::anyClick() {
  static Event<Button&> event;
  return event;
}

// Checked once the scene's references are resolved, so a broken wire shows at load, not at
// the first press.
void Button::OnFieldsChanged() { ReportBrokenCalls(onClickCalls_, *this, "onClick"); }

void Button::OnEnable() { UpdateTint(); }

void Button::OnDisable() {
  pressed_ = false;
  UpdateTint();
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Button)
