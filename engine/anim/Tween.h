#pragma once
// Eased tweens of transforms and plain values, for UI slides and turns:
//
//   Tween::MoveLocal(button.transform(), target, 0.5f, Ease::OutBack)
//       .SetUnscaledTime()
//       .OnComplete([] { ... });
//
//   Tween::FadeTo(image, 0.0f, 0.3f).SetLink(panel);
//   Tween::Value<Color>(from, to, 1.0f, Ease::Linear, [ref](Color c) { ... });
//
// A tween takes its start value when it starts (after its delay), advances once per frame at
// the start of the frame (game time, or unscaled time on request) and sets the exact end value
// on its last step, then runs OnComplete once. A tween whose target (or linked object) has
// been destroyed ends quietly, without OnComplete. `Tween` is a handle: dropping it does not
// stop the tween, and it reads as inactive once the tween has ended. A tween lets go of its
// callbacks when it ends, so a handle captured in them does not keep anything alive.
//
// Values are of the types the engine interpolates (engine/math/Interpolate.h); a tween of any
// other type does not compile.
#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/core/ColorTarget.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/math/Color.h"
#include "engine/math/Interpolate.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Callback.h"

namespace engine {

class Renderer;
class Transform;

// How a rotation tween reaches its Euler target: Fast turns each axis the short way (at most
// 180 degrees; exactly 180 keeps the sign it was given), FastBeyond360 goes the literal way.
enum class RotateMode { Fast = 0, FastBeyond360 = 1 };

namespace detail {
struct TweenState;
}

class Tween {
 public:
  Tween() = default;

  static Tween MoveLocal(Transform& target, const Vector3& to, float duration, Ease ease = Ease::OutQuad);
  static Tween Move(Transform& target, const Vector3& to, float duration, Ease ease = Ease::OutQuad);
  static Tween RotateLocal(Transform& target, const Vector3& toEuler, float duration, Ease ease = Ease::OutQuad,
                           RotateMode mode = RotateMode::Fast);
  static Tween ScaleLocal(Transform& target, const Vector3& to, float duration, Ease ease = Ease::OutQuad);
  static Tween Value(float from, float to, float duration, Ease ease, Callback<void(float)> onUpdate) {
    return Value<float>(from, to, duration, ease, std::move(onUpdate));
  }
  // Any interpolable value, named: Tween::Value<Vector2>(a, b, ...).
  template <Interpolable T>
  static Tween Value(std::type_identity_t<T> from, std::type_identity_t<T> to, float duration, Ease ease,
                     Callback<void(T)> onUpdate);

  // The colour of a UI image or label, a sprite or a mesh renderer (its own material's main
  // colour), from the one it has when the tween starts; FadeTo changes only the alpha.
  template <class C>
    requires std::derived_from<C, Component> && std::derived_from<C, ColorTarget>
  static Tween ColorTo(C& target, const Color& to, float duration, Ease ease = Ease::OutQuad) {
    return TweenColor(target, target, to, false, duration, ease);
  }
  template <class C>
    requires std::derived_from<C, Component> && std::derived_from<C, ColorTarget>
  static Tween FadeTo(C& target, float toAlpha, float duration, Ease ease = Ease::OutQuad) {
    return TweenColor(target, target, Color(0, 0, 0, toAlpha), true, duration, ease);
  }
  // A named colour of one of the renderer's own materials ("_BaseColor", "_EmissionColor"):
  // only this renderer changes.
  static Tween MaterialColorTo(Renderer& renderer, std::string property, const Color& to, float duration,
                               Ease ease = Ease::OutQuad, int materialIndex = 0);

  // Settings; each does nothing on an ended tween.
  Tween& OnComplete(Callback<void()> done);
  Tween& SetDelay(float seconds);
  Tween& SetUnscaledTime(bool unscaled = true);
  // Ends the tween quietly once `owner` is destroyed (for Value tweens whose callback uses it).
  Tween& SetLink(const Object& owner);

  // Stops the tween; with `complete`, sets its end value and runs OnComplete first.
  void Kill(bool complete = false);
  bool isActive() const;
  bool isComplete() const;
  float elapsed() const;
  float duration() const;

  // Kills every running tween of a transform; returns how many.
  static int KillAll(const Transform& target, bool complete = false);

 private:
  explicit Tween(std::shared_ptr<detail::TweenState> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::TweenState> Live() const;
  static Tween Start(std::shared_ptr<detail::TweenState> s);
  // A tween of anything else than a transform: `begin` reads the start when the tween starts,
  // `apply` sets the value at an eased fraction (the exact end when `end` is set).
  static Tween Custom(float duration, Ease ease, Callback<void()> begin, Callback<void(float, bool)> apply,
                      const Object* owner);
  static Tween TweenColor(Component& owner, ColorTarget& target, const Color& to, bool alphaOnly, float duration,
                            Ease ease);
  std::shared_ptr<detail::TweenState> state_;
};

template <Interpolable T>
Tween Tween::Value(std::type_identity_t<T> from, std::type_identity_t<T> to, float duration, Ease ease,
                   Callback<void(T)> onUpdate) {
  // The eased fraction may overshoot (Back, Elastic): the value goes past its ends with it.
  return Custom(duration, ease, nullptr,
                [from, to, onUpdate = std::move(onUpdate)](float e, bool end) {
                  if (onUpdate) onUpdate(end ? to : InterpolateUnclamped(from, to, e));
                },
                nullptr);
}

// Advances every running tween of the runtime, at the start of each frame.
class TweenRunner : public Subsystem {
 public:
  TweenRunner();
  ~TweenRunner() override;
  void BeginFrame() override;
  std::size_t activeCount() const;
  void KillAll();

 private:
  friend class Tween;
  std::vector<std::shared_ptr<detail::TweenState>> tweens_;
};

}  // namespace engine
