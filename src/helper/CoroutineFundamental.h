#pragma once
// The bodies of the helper library's routines. CoroutineHelper's entry points prepare their
// arguments and start one of these on a new handle. The engine does the rest: the scheduler runs
// and stops each body and calls its completion; the engine's interpolation says how each type
// moves between two values (only those types compile), and the engine's colour targets and
// materials take the colours. What stays here is each body's stepping, which the game's timing
// rests on: which value comes inside the call, which frame ends it, where a body pauses.
//
// Every body takes the handle first and everything else by value (it outlives the call that made
// it), holds scene objects as refs, checks the handle's pause flag at its pause points, and
// reads the frame time afresh at each use, so that a late frame catches up in one step.
#include <concepts>
#include <string>
#include <type_traits>

#include "engine/anim/Animator.h"
#include "engine/core/ColorTarget.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Interpolate.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Callback.h"
#include "engine/routine/Routine.h"
#include "helper/CoroutineRun.h"

namespace Tavo::Helper {

// A component whose colour fades can drive: UI images and labels, sprite and mesh renderers.
template <class T>
concept ColorComponent = std::derived_from<T, engine::Component> && std::derived_from<T, engine::ColorTarget>;

// What the value routines hand on: a value of an interpolable type, or (the follow form) the
// position along the way to a transform that may move.
template <class T1, class T2>
concept LerpPair = (std::same_as<T1, T2> && engine::Interpolable<T1>) ||
                   (std::same_as<T1, engine::Ref<engine::Transform>> && std::same_as<T2, engine::Vector3>);

class CoroutineFundamental {
 public:
  using Action = engine::Callback<void()>;
  using Predicate = engine::Callback<bool()>;
  template <class T>
  using ValueCallback = engine::Callback<void(T)>;

 protected:
  using TransformRef = engine::Ref<engine::Transform>;

  // The scaled frame time, or the real one when `isDeltaTime` is false.
  static float FrameTime(bool isDeltaTime) {
    return isDeltaTime ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
  }

  // While the handle is paused, wait a frame at a time.
  static engine::Routine IEPause(CoroutineRunPtr cr);

  static engine::Routine IEWaitFor(CoroutineRunPtr cr, float seconds, ValueCallback<float> callbackMethod,
                                   bool isRealSeconds);
  static engine::Routine IEWaitNextFrame(CoroutineRunPtr cr);
  static engine::Routine IEWaitUntilCurrentAnimationEnds(CoroutineRunPtr cr, engine::Ref<engine::Animator> animator);
  static engine::Routine IEWaitUntilFuncReturnsTrue(CoroutineRunPtr cr, Predicate checkMethod, float timeOutDuration);
  static engine::Routine IERunActionUntilBreak(CoroutineRunPtr cr, float runEvery, Action action,
                                               Predicate breakMethod, bool isRunAtStart, bool isRealSeconds,
                                               bool isFixedUpdate, float timeOutDuration);

  template <class T1, class T2>
    requires LerpPair<T1, T2>
  static engine::Routine IELerpWithinSeconds(CoroutineRunPtr cr, T1 startValue, T1 endValue, float duration,
                                             ValueCallback<T2> callbackMethod, Predicate breakMethod,
                                             bool isDeltaTime);

  static engine::Routine IEQuaternionLerpWithinSeconds(CoroutineRunPtr cr, TransformRef instance,
                                                       engine::Quaternion startValue, engine::Quaternion endValue,
                                                       float duration, Predicate breakMethod, bool isDeltaTime);
  static engine::Routine IERotateWithinSeconds(CoroutineRunPtr cr, TransformRef target, engine::Vector3 rotateAmount,
                                               float duration, bool isDeltaTime, engine::Space space);
  // Arrival form: moves until the object is within 0.1 of the target or has passed it.
  static engine::Routine IEMove(CoroutineRunPtr cr, TransformRef instanceTransform, Action moveAct,
                                engine::Vector3 goToPosition, Action lookAct = nullptr, bool isFixedUpdate = false);
  // Duration form: moves for a time.
  static engine::Routine IEMove(CoroutineRunPtr cr, Action moveAct, float duration, bool isDeltaTime);
  static engine::Routine IEFadeFromTo(CoroutineRunPtr cr, TransformRef trans, engine::Color currentColor,
                                      ValueCallback<engine::Color> callbackMethod, float fromAlpha, float toAlpha,
                                      float duration, bool isDeltaTime);
  template <class T>
  static engine::Routine IEPopUPDisappear(CoroutineRunPtr cr, TransformRef trans, engine::Vector3 direction,
                                          float distance, float duration, float waitBeforeFade, float fadeTime,
                                          bool isDeltaTime);

 public:
  static engine::Vector3 GetDirection(const engine::Vector3& pos1, const engine::Vector3& pos2);
  // Each non-zero component of `disregardAxis` replaces the matching component of `position`.
  static engine::Vector3 DisregardAxisNewPosition(engine::Vector3 position, const engine::Vector3& disregardAxis);
  static void LookAt2D(engine::Transform& instanceTransform, const engine::Vector3& lookAt);
  static void TransformMove(engine::Transform& instanceTransform, const engine::Vector3& direction, float moveSpeed,
                            bool isDeltaTime, engine::Space space);
  // Moves the body one physics step's worth along `direction`; the body's own move takes
  // effect in the next physics step.
  static void RigidbodyMove(const engine::Transform& instanceTransform, engine::Rigidbody& rgbd,
                            const engine::Vector3& direction, float moveSpeed, bool isDeltaTime);

  // Puts the frames and handles of the routines play starts in bursts (a full swarm's flight to
  // the goal: a wait and a glide for each of up to 500 minions; the pools' one-frame waits,
  // roll-ups, fades) into the engine's block pool, so that their first burst finds them there.
  static void ReserveFrames();

  // Fades the alpha of a colour component between two values, keeping its r, g and b.
  template <ColorComponent T>
  static CoroutineRunPtr Fade(T& target, float fromAlpha, float toAlpha, float duration, Action doLast = nullptr,
                              bool isDeltaTime = true) {
    auto cr = CoroutineRun::Make();
    return cr->Initialize(IEFadeFromTo(cr, TransformRef(target.transform()), target.GetColor(), ColorWriter<T>{target},
                                       fromAlpha, toAlpha, duration, isDeltaTime),
                          std::move(doLast));
  }
  // Fades a named colour through the renderer's property override block.
  static CoroutineRunPtr FadeUsingShader(engine::Renderer& rend, std::string propertyName, float fromAlpha,
                                         float toAlpha, float duration, Action doLast = nullptr,
                                         bool isDeltaTime = true);
  // Fades a named colour of the renderer's own material.
  static CoroutineRunPtr FadeUsingMaterial(engine::Renderer& rend, std::string propertyName, float fromAlpha,
                                           float toAlpha, float duration, Action doLast = nullptr,
                                           bool isDeltaTime = true);
  static CoroutineRunPtr ColorChangeUsingMaterial(engine::Renderer& rend, std::string propertyName,
                                                  engine::Color fromColor, engine::Color toColor, float duration,
                                                  Action doLast = nullptr, int materialIndex = 0,
                                                  bool isDeltaTime = true);

 private:
  // Writes a colour to a colour component for as long as it lives. Copyable: the pop-up hands
  // one to its fade and keeps one to put the alpha back.
  template <class T>
  struct ColorWriter {
    engine::Ref<T> ref;
    void operator()(engine::Color c) const {
      if (ref) ref->SetColor(c);
    }
  };

  // Sets `color` to the colour of the T on `trans` (opaque white when there is none) and gives
  // back a callback that writes a colour to it (one that does nothing for other types).
  template <class T>
  static auto PopUpSetCallbackMethod(engine::Transform& trans, engine::Color& color);
};

// --- templates -------------------------------------------------------------------------------

template <class T1, class T2>
  requires LerpPair<T1, T2>
engine::Routine CoroutineFundamental::IELerpWithinSeconds(CoroutineRunPtr cr, T1 startValue, T1 endValue,
                                                          float duration, ValueCallback<T2> callbackMethod,
                                                          Predicate breakMethod, bool isDeltaTime) {
  constexpr bool kFollow = std::is_same_v<T1, TransformRef>;
  float timer = 0.0f;
  engine::Vector3 startPoint;
  if constexpr (kFollow) {
    if (startValue) startPoint = startValue->position();
  }
  while (timer <= duration) {
    if (cr->IsPause()) co_await IEPause(cr);
    timer += FrameTime(isDeltaTime);
    // A zero duration is already at its end (the division would give 0/0 on a paused frame).
    const float t = duration > 0.0f ? timer / duration : 1.0f;
    T2 value;
    if constexpr (kFollow) {
      if (!endValue) co_return;  // the target transform is gone: nothing left to follow
      value = engine::Interpolate(startPoint, endValue->position(), t);
    } else {
      value = engine::Interpolate(startValue, endValue, t);
    }
    if (callbackMethod) callbackMethod(value);
    if (breakMethod && breakMethod()) co_return;
    co_await engine::NextFrame{};
  }
  if constexpr (!kFollow) {
    if (callbackMethod) callbackMethod(endValue);
  }
}

template <class T>
auto CoroutineFundamental::PopUpSetCallbackMethod(engine::Transform& trans, engine::Color& color) {
  color = engine::Color::white;
  if constexpr (ColorComponent<T>) {
    T* target = trans.GetComponent<T>();
    if (target) color = target->GetColor();
    return ColorWriter<T>{engine::Ref<T>(target)};
  } else {
    return [](engine::Color) {};
  }
}

template <class T>
engine::Routine CoroutineFundamental::IEPopUPDisappear(CoroutineRunPtr cr, TransformRef trans,
                                                       engine::Vector3 direction, float distance, float duration,
                                                       float waitBeforeFade, float fadeTime, bool isDeltaTime) {
  if (!trans) co_return;
  trans->gameObject().SetActive(true);
  engine::Color color;
  const auto callbackMethod = PopUpSetCallbackMethod<T>(*trans, color);
  const float defaultAlpha = color.a;
  // The pop-up shows at once at its own alpha; no separate fade-in runs while it rises.
  const engine::Vector3 fromPos = trans->position();
  const engine::Vector3 toPos = fromPos + direction * distance;
  const float speed = distance / duration;
  float d = 0.0f;
  while (d < distance) {
    if (cr->IsPause()) co_await IEPause(cr);
    if (!trans) co_return;
    trans->Translate(direction * speed * FrameTime(isDeltaTime), engine::Space::Self);
    co_await engine::NextFrame{};
    d += speed * FrameTime(isDeltaTime);
  }
  if (!trans) co_return;
  trans->SetPosition(toPos);
  co_await engine::WaitForSeconds{waitBeforeFade};
  auto fadeRun = CoroutineRun::Make();
  co_await IEFadeFromTo(fadeRun, trans, engine::Color(color.r, color.g, color.b, 1.0f), callbackMethod, 1.0f, 0.0f,
                        fadeTime, isDeltaTime);
  if (!trans) co_return;
  trans->SetPosition(fromPos);
  trans->gameObject().SetActive(false);
  callbackMethod(engine::Color(color.r, color.g, color.b, defaultAlpha));
}

}  // namespace Tavo::Helper
