#pragma once
// Eased tweens of transforms and plain values, for UI slides and turns:
//
//   Tween::MoveLocal(button.transform(), target, 0.5f, Ease::OutBack)
//       .SetUnscaledTime()
//       .OnComplete([] { ... });
//
// A tween takes its start value when it starts (after its delay), advances once per frame at
// the start of the frame (game time, or unscaled time on request) and sets the exact end value
// on its last step, then runs OnComplete once. A tween whose target (or linked object) has
// been destroyed ends quietly, without OnComplete. `Tween` is a handle: dropping it does not
// stop the tween, and it reads as inactive once the tween has ended. A tween lets go of its
// callbacks when it ends, so a handle captured in them does not keep anything alive.
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/math/Vector3.h"

namespace engine {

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
  static Tween Value(float from, float to, float duration, Ease ease, std::function<void(float)> onUpdate);

  // Settings; each does nothing on an ended tween.
  Tween& OnComplete(std::function<void()> done);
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
  std::shared_ptr<detail::TweenState> state_;
};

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
