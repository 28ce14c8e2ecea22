#pragma once
// The entry points of every timed routine of the game. Each one makes a new handle, starts its
// body on the persistent host (the first step runs inside the call) and returns the handle;
// `doLast` runs when the body ends on its own or is aborted, never when it is stopped.
//
// Callers keep the handle and follow one pattern: if the kept handle is running, stop it; then
// start the new routine and keep its handle. Routines outlive their starter, so an owner stops
// its handles when it is deactivated.
#include <limits>
#include <memory>
#include <string>
#include <type_traits>

#include "helper/CoroutineFundamental.h"

namespace Tavo::Helper {

class CoroutineHelper : public CoroutineFundamental {
 public:
  CoroutineHelper() = delete;

  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // --- waits ---------------------------------------------------------------------------------
  // Waits `seconds` of game time (real time with `isRealSeconds`), calling `callbackMethod`
  // with the elapsed time in every frame before the end.
  static CoroutineRunPtr WaitFor(float seconds, Action doLast,
                                 ValueCallback<float> callbackMethod = nullptr, bool isRealSeconds = false);
  static CoroutineRunPtr WaitNextFrame(Action doLast);
  // Ends once the animator's current state on layer 0 has played to its end.
  static CoroutineRunPtr WaitUntilCurrentAnimationEnds(engine::Animator& animator, Action doLast);
  // Ends when the predicate holds (tried at once, then every frame) or the time-out has passed;
  // `doLast` runs either way.
  static CoroutineRunPtr WaitUntilFuncReturnsTrue(Predicate checkMethod, Action doLast,
                                                  float timeOutDuration = kInfinity);
  // Runs `action` every `runEvery` seconds (every frame for 0) until `breakMethod` holds or the
  // time-out has passed. The handle has no completion callback.
  static CoroutineRunPtr RunActionUntilBreak(float runEvery, Action action,
                                             Predicate breakMethod, bool isRunAtStart = false,
                                             bool isRealSeconds = false, bool isFixedUpdate = false,
                                             float timeOutDuration = kInfinity);
  // Stops every routine on the host; their handles stay not done.
  static void StopAllCoroutine();

  // --- moves ---------------------------------------------------------------------------------
  // On physics steps, through the body's own move.
  static CoroutineRunPtr MoveTo(engine::Rigidbody& rgbd, engine::Vector3 goToPosition, float moveSpeed,
                                Action doLast = nullptr,
                                engine::Vector3 disregardAxis = engine::Vector3::zero, bool isDeltaTime = true);
  static CoroutineRunPtr MoveTo(engine::Transform& instance, engine::Vector3 goToPosition, float moveSpeed,
                                Action doLast = nullptr,
                                engine::Vector3 disregardAxis = engine::Vector3::zero, bool isDeltaTime = true,
                                engine::Space space = engine::Space::Self);
  static CoroutineRunPtr MoveToWithin(engine::Transform& instance, engine::Vector3 goToPosition, float duration,
                                      Action doLast = nullptr, bool isDeltaTime = true,
                                      engine::Space space = engine::Space::Self);
  static CoroutineRunPtr MoveFor(engine::Transform& instance, engine::Vector3 direction, float moveSpeed,
                                 float duration, Action doLast = nullptr, bool isDeltaTime = true,
                                 engine::Space space = engine::Space::Self);

  // --- fades ---------------------------------------------------------------------------------
  template <ColorComponent T>
  static CoroutineRunPtr FadeTo(T& target, float toAlpha, float duration, Action doLast = nullptr,
                                bool isDeltaTime = true) {
    return Fade(target, target.GetColor().a, toAlpha, duration, std::move(doLast), isDeltaTime);
  }
  template <ColorComponent T>
  static CoroutineRunPtr FadeFromTo(T& target, float fromAlpha, float toAlpha, float duration,
                                    Action doLast = nullptr, bool isDeltaTime = true) {
    return Fade(target, fromAlpha, toAlpha, duration, std::move(doLast), isDeltaTime);
  }

  static CoroutineRunPtr FadeToUsingShader(engine::Renderer& rend, float toAlpha, float duration,
                                           Action doLast = nullptr,
                                           std::string propertyName = "_Color", bool isDeltaTime = true);
  static CoroutineRunPtr FadeFromToUsingShader(engine::Renderer& rend, float fromAlpha, float toAlpha, float duration,
                                               Action doLast = nullptr,
                                               std::string propertyName = "_Color", bool isDeltaTime = true);
  static CoroutineRunPtr FadeToUsingMaterial(engine::Renderer& rend, float toAlpha, float duration,
                                             Action doLast = nullptr,
                                             std::string propertyName = "_BaseColor", bool isDeltaTime = true);
  static CoroutineRunPtr FadeFromToUsingMaterial(engine::Renderer& rend, float fromAlpha, float toAlpha,
                                                 float duration, Action doLast = nullptr,
                                                 std::string propertyName = "_BaseColor", bool isDeltaTime = true);
  static CoroutineRunPtr ColorToUsingMaterial(engine::Renderer& rend, engine::Color toColor, float duration,
                                              Action doLast = nullptr, int materialIndex = 0,
                                              std::string propertyName = "_BaseColor", bool isDeltaTime = true);
  static CoroutineRunPtr ColorToUsingMaterial(engine::Renderer& rend, engine::Color fromColor, engine::Color toColor,
                                              float duration, Action doLast = nullptr,
                                              std::string propertyName = "_BaseColor", bool isDeltaTime = true);

  // Moves a pop-up along `direction`, waits, fades it out and hides it, then puts back its
  // position and alpha (a pooled pop-up is ready for its next use).
  template <class T>
  static CoroutineRunPtr PopUPDisappear(T& target, engine::Vector3 direction, float distance, float duration,
                                        float waitBeforeFade, float fadeTime, bool isDeltaTime = true) {
    auto cr = CoroutineRun::Make();
    return cr->Initialize(IEPopUPDisappear<T>(cr, TransformRef(target.transform()), direction, distance, duration,
                                              waitBeforeFade, fadeTime, isDeltaTime));
  }

  // --- turns and glides ----------------------------------------------------------------------
  static CoroutineRunPtr RotateWithinSeconds(engine::Transform& target, engine::Vector3 rotateAmount, float duration,
                                             Action doLast = nullptr, bool isDeltaTime = true,
                                             engine::Space space = engine::Space::World);
  static CoroutineRunPtr LerpFromTo(engine::Transform& instance, engine::Vector3 fromPosition,
                                    engine::Vector3 goToPosition, float duration,
                                    Action doLast = nullptr,
                                    engine::Vector3 disregardAxis = engine::Vector3::zero, bool isDeltaTime = true,
                                    engine::Space space = engine::Space::Self);
  static CoroutineRunPtr LerpTo(engine::Transform& instance, engine::Vector3 goToPosition, float duration,
                                Action doLast = nullptr,
                                engine::Vector3 disregardAxis = engine::Vector3::zero, bool isDeltaTime = true,
                                engine::Space space = engine::Space::Self);
  // Follows `goToInstance` if it moves; `disregardAxis` is not used.
  static CoroutineRunPtr LerpTo(engine::Transform& instance, engine::Transform& goToInstance, float duration,
                                Action doLast = nullptr,
                                engine::Vector3 disregardAxis = engine::Vector3::zero, bool isDeltaTime = true,
                                engine::Space space = engine::Space::Self);

  // Hands the value for each frame to `callbackMethod`: int, float, 2- and 3-vectors, colours,
  // rotations (whatever the engine interpolates; any other type does not compile).
  template <engine::Interpolable T>
  static CoroutineRunPtr LerpWithinSeconds(T startValue, std::type_identity_t<T> endValue, float duration,
                                           std::type_identity_t<ValueCallback<T>> callbackMethod,
                                           Action doLast = nullptr,
                                           Predicate breakMethod = nullptr, bool isDeltaTime = true) {
    auto cr = CoroutineRun::Make();
    return cr->Initialize(IELerpWithinSeconds<T, T>(cr, startValue, endValue, duration, std::move(callbackMethod),
                                                    std::move(breakMethod), isDeltaTime),
                          std::move(doLast));
  }
  static CoroutineRunPtr LerpWithSpeed(float startValue, float endValue, float speed,
                                       ValueCallback<float> callbackMethod,
                                       Action doLast = nullptr,
                                       Predicate breakMethod = nullptr, bool isDeltaTime = true);
  static CoroutineRunPtr QuaternionLerpWithinSeconds(engine::Transform& instance, engine::Quaternion startValue,
                                                     engine::Quaternion endValue, float duration,
                                                     Action doLast = nullptr,
                                                     Predicate breakMethod = nullptr,
                                                     bool isDeltaTime = true);
};

}  // namespace Tavo::Helper
