#include "helper/CoroutineFundamental.h"

#include <limits>
#include <vector>

#include "helper/ShaderHelper.h"

namespace Tavo::Helper {

namespace {

// Double keeps short intervals exact late in a long run: after 100000 seconds a float can only
// step by about 0.008.
double Now(bool isRealSeconds) {
  return isRealSeconds ? engine::Time::realtimeSinceStartupAsDouble() : engine::Time::timeAsDouble();
}

// Stops a handle when the body that owns it ends in any way, a stop of the body included
// (its frame is destroyed then, and with it this guard).
struct StopOnExit {
  // Points at the owner's variable rather than copying the handle, because the owner puts a new
  // handle there for each repetition and the latest one must be stopped.
  CoroutineRunPtr* run;
  ~StopOnExit() {
    if (*run && !(*run)->IsDone()) (*run)->StopCoroutine();
  }
};

// Limits one Euler angle by the sign of the end angle e, taking readings as 0 to 360. With e = 90
// a reading of 95 becomes 90; with e = -90 the lower bound is 270, so 265 becomes 270. A zero e
// leaves the whole turn open.
float ClampAxis(float angle, float e) {
  if (e > 0.0f) return engine::Mathf::Clamp(angle, 0.0f, e);
  if (e < 0.0f) return engine::Mathf::Clamp(angle, e + 360.0f, 360.0f);
  return engine::Mathf::Clamp(angle, 0.0f, 360.0f);
}

}  // namespace

engine::Routine CoroutineFundamental::IEPause(CoroutineRunPtr cr) {
  while (cr->IsPause()) co_await engine::NextFrame{};
}

engine::Routine CoroutineFundamental::IEWaitFor(CoroutineRunPtr cr, float seconds,
                                                ValueCallback<float> callbackMethod, bool isRealSeconds) {
  double start = Now(isRealSeconds);
  while (true) {
    const double elapsed = Now(isRealSeconds) - start;
    if (!(elapsed < seconds)) co_return;
    if (callbackMethod) callbackMethod(static_cast<float>(Now(isRealSeconds) - start));
    // Paused frames do not count: the start moves on with them.
    while (cr->IsPause()) {
      start += engine::Time::unscaledDeltaTime();
      co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
  }
}

// The handle is unnamed because a wait of one frame has no pause point to check it at.
engine::Routine CoroutineFundamental::IEWaitNextFrame(CoroutineRunPtr) { co_await engine::NextFrame{}; }

engine::Routine CoroutineFundamental::IEWaitUntilCurrentAnimationEnds(CoroutineRunPtr cr,
                                                                      engine::Ref<engine::Animator> animator) {
  // The state is read afresh each frame, so a change to another state makes the wait follow that
  // one. A destroyed animator ends the wait as well.
  while (animator && animator->GetCurrentAnimatorStateInfo(0).normalizedTime < 1.0f) {
    if (cr->IsPause()) co_await IEPause(cr);
    co_await engine::NextFrame{};
  }
}

namespace {
// A wait of game time whose end the caller reads off the handle (done once the time has passed;
// an infinite time-out never ends, so no routine is spent on it).
CoroutineRunPtr StartTimeout(float timeOutDuration, CoroutineRunPtr (*startWait)(float)) {
  if (timeOutDuration == std::numeric_limits<float>::infinity()) return nullptr;
  return startWait(timeOutDuration);
}
}  // namespace

engine::Routine CoroutineFundamental::IEWaitUntilFuncReturnsTrue(CoroutineRunPtr cr, Predicate checkMethod,
                                                                 float timeOutDuration) {
  const CoroutineRunPtr timeout = StartTimeout(timeOutDuration, [](float seconds) {
    auto run = CoroutineRun::Make();
    return run->Initialize(IEWaitFor(run, seconds, nullptr, false));
  });
  while (true) {
    if (checkMethod && checkMethod()) co_return;
    if (cr->IsPause()) co_await IEPause(cr);
    if (timeout && timeout->IsDone()) co_return;
    co_await engine::NextFrame{};
  }
}

engine::Routine CoroutineFundamental::IERunActionUntilBreak(CoroutineRunPtr cr, float runEvery, Action action,
                                                            Predicate breakMethod, bool isRunAtStart,
                                                            bool isRealSeconds, bool isFixedUpdate,
                                                            float timeOutDuration) {
  if (isRunAtStart && action) action();
  // The action runs as the completion of the inner wait, which is a routine of its own. It calls
  // the action of this frame: the guard below stops a pending wait whenever this body ends or is
  // stopped (its frame goes then), so no wait outlives the action it calls, and the action never
  // comes after its owner stopped the repetition.
  const Action* const act = &action;
  const auto startInner = [runEvery, isRealSeconds, act]() {
    auto inner = CoroutineRun::Make();
    Action call = [act] {
      if (*act) (*act)();
    };
    if (runEvery != 0.0f) {
      inner->Initialize(IEWaitFor(inner, runEvery, nullptr, isRealSeconds), std::move(call));
    } else {
      inner->Initialize(IEWaitNextFrame(inner), std::move(call));
    }
    return inner;
  };
  CoroutineRunPtr inner = startInner();
  StopOnExit stopInner{&inner};
  const CoroutineRunPtr timeout = StartTimeout(timeOutDuration, [](float seconds) {
    auto run = CoroutineRun::Make();
    return run->Initialize(IEWaitFor(run, seconds, nullptr, false));
  });
  while (true) {
    if (breakMethod && breakMethod()) co_return;
    if (cr->IsPause()) co_await IEPause(cr);
    if (inner->IsDone()) inner = startInner();
    if (timeout && timeout->IsDone()) co_return;
    if (isFixedUpdate) {
      co_await engine::NextPhysicsStep{};
    } else {
      co_await engine::NextFrame{};
    }
  }
}

engine::Routine CoroutineFundamental::IEQuaternionLerpWithinSeconds(CoroutineRunPtr cr, TransformRef instance,
                                                                    engine::Quaternion startValue,
                                                                    engine::Quaternion endValue, float duration,
                                                                    Predicate breakMethod,
                                                                    bool isDeltaTime) {
  float timer = 0.0f;
  while (timer < duration) {
    if (cr->IsPause()) co_await IEPause(cr);
    timer += FrameTime(isDeltaTime);
    if (!instance) co_return;
    instance->SetRotation(engine::Interpolate(startValue, endValue, timer / duration));
    if (breakMethod && breakMethod()) co_return;
    co_await engine::NextFrame{};
  }
}

engine::Routine CoroutineFundamental::IERotateWithinSeconds(CoroutineRunPtr cr, TransformRef target,
                                                            engine::Vector3 rotateAmount, float duration,
                                                            bool isDeltaTime, engine::Space space) {
  if (!target) co_return;
  const engine::Vector3 endRotate = target->eulerAngles() + rotateAmount;
  // Starts one frame ahead because the final assignment stands in for the last step. With a
  // duration of 1 and frames of 0.25 the loop turns three times, by 75% in all, and the end value
  // supplies the rest.
  float timer = FrameTime(isDeltaTime);
  // A zero duration makes this quotient meaningless, but the loop that uses it is then skipped and
  // the end rotation is set directly.
  const engine::Vector3 rotateOverTime = rotateAmount / duration;
  while (timer < duration) {
    if (cr->IsPause()) co_await IEPause(cr);
    if (!target) co_return;
    // Read once so that the turn and the timer advance by the same amount.
    const float frameTime = FrameTime(isDeltaTime);
    target->Rotate(rotateOverTime * frameTime, space);
    engine::Vector3 e = target->eulerAngles();
    e.x = ClampAxis(e.x, endRotate.x);
    e.y = ClampAxis(e.y, endRotate.y);
    e.z = ClampAxis(e.z, endRotate.z);
    target->SetEulerAngles(e);
    timer += frameTime;
    co_await engine::NextFrame{};
  }
  if (target) target->SetEulerAngles(endRotate);
}

engine::Routine CoroutineFundamental::IEMove(CoroutineRunPtr cr, TransformRef instanceTransform,
                                             Action moveAct, engine::Vector3 goToPosition,
                                             Action lookAct, bool isFixedUpdate) {
  if (!instanceTransform) co_return;
  float minSqrMag = (instanceTransform->position() - goToPosition).sqrMagnitude();
  float lowestSqrMag = minSqrMag;
  while (minSqrMag >= 0.01f && instanceTransform) {
    if (cr->IsPause()) co_await IEPause(cr);
    if (!instanceTransform) co_return;
    minSqrMag = (instanceTransform->position() - goToPosition).sqrMagnitude();
    if (minSqrMag > lowestSqrMag) {
      // Passed the target: snap onto it, except along the axes the target leaves at zero.
      engine::Vector3 p = instanceTransform->position();
      if (goToPosition.x != 0.0f) p.x = goToPosition.x;
      if (goToPosition.y != 0.0f) p.y = goToPosition.y;
      if (goToPosition.z != 0.0f) p.z = goToPosition.z;
      instanceTransform->SetPosition(p);
      co_return;
    }
    lowestSqrMag = minSqrMag;
    if (moveAct) moveAct();
    if (lookAct) lookAct();
    if (isFixedUpdate) {
      co_await engine::NextPhysicsStep{};
    } else {
      co_await engine::NextFrame{};
    }
  }
}

engine::Routine CoroutineFundamental::IEMove(CoroutineRunPtr cr, Action moveAct, float duration,
                                             bool isDeltaTime) {
  float timer = 0.0f;
  while (timer < duration) {
    if (cr->IsPause()) co_await IEPause(cr);
    timer += FrameTime(isDeltaTime);
    if (moveAct) moveAct();
    co_await engine::NextFrame{};
  }
}

engine::Routine CoroutineFundamental::IEFadeFromTo(CoroutineRunPtr cr, TransformRef trans, engine::Color currentColor,
                                                   ValueCallback<engine::Color> callbackMethod, float fromAlpha,
                                                   float toAlpha, float duration, bool isDeltaTime) {
  if (trans) trans->gameObject().SetActive(true);
  const float alpha = fromAlpha;
  float t = 0.0f;
  while (t < 1.0f) {
    if (cr->IsPause()) co_await IEPause(cr);
    if (callbackMethod)
      callbackMethod(engine::Color(currentColor.r, currentColor.g, currentColor.b, engine::Interpolate(alpha, toAlpha, t)));
    co_await engine::NextFrame{};
    t += duration > 0.0f ? FrameTime(isDeltaTime) / duration : 1.0f;
  }
  if (callbackMethod) callbackMethod(engine::Color(currentColor.r, currentColor.g, currentColor.b, toAlpha));
}

void CoroutineFundamental::ReserveFrames() {
  // A body that is made and never started runs nothing and gives its frame back to the pool
  // when it is dropped; so does a handle.
  constexpr int kSwarm = 512;
  constexpr int kFew = 64;
  std::vector<engine::Routine> frames;
  std::vector<CoroutineRunPtr> handles;
  frames.reserve(2 * kSwarm + 6 * kFew);
  handles.reserve(2 * kSwarm + kFew);
  const CoroutineRunPtr none;
  for (int i = 0; i < kSwarm; ++i) {
    frames.push_back(IEWaitFor(none, 0.0f, nullptr, false));
    frames.push_back(IELerpWithinSeconds<engine::Vector3, engine::Vector3>(none, {}, {}, 0.0f, nullptr, nullptr, true));
    handles.push_back(CoroutineRun::Make());
    handles.push_back(CoroutineRun::Make());
  }
  for (int i = 0; i < kFew; ++i) {
    frames.push_back(IEWaitNextFrame(none));
    frames.push_back(IELerpWithinSeconds<float, float>(none, 0.0f, 0.0f, 0.0f, nullptr, nullptr, true));
    frames.push_back(IELerpWithinSeconds<int, int>(none, 0, 0, 0.0f, nullptr, nullptr, true));
    frames.push_back(IELerpWithinSeconds<TransformRef, engine::Vector3>(none, {}, {}, 0.0f, nullptr, nullptr, true));
    frames.push_back(IEFadeFromTo(none, {}, {}, nullptr, 0.0f, 0.0f, 0.0f, true));
    frames.push_back(IEWaitUntilFuncReturnsTrue(none, nullptr, 0.0f));
    handles.push_back(CoroutineRun::Make());
  }
}

engine::Vector3 CoroutineFundamental::GetDirection(const engine::Vector3& pos1, const engine::Vector3& pos2) {
  return (pos2 - pos1).normalized();
}

// Zero means "not given", so an axis cannot be pinned to 0 this way. Position (5, 2, 7) with (0,
// 1, 0) gives (5, 1, 7).
engine::Vector3 CoroutineFundamental::DisregardAxisNewPosition(engine::Vector3 position,
                                                               const engine::Vector3& disregardAxis) {
  if (disregardAxis.x != 0.0f) position.x = disregardAxis.x;
  if (disregardAxis.y != 0.0f) position.y = disregardAxis.y;
  if (disregardAxis.z != 0.0f) position.z = disregardAxis.z;
  return position;
}

void CoroutineFundamental::LookAt2D(engine::Transform& instanceTransform, const engine::Vector3& lookAt) {
  instanceTransform.SetUp((lookAt - instanceTransform.position()).normalized());
}

// The direction is not normalised here, so its length scales the speed.
void CoroutineFundamental::TransformMove(engine::Transform& instanceTransform, const engine::Vector3& direction,
                                         float moveSpeed, bool isDeltaTime, engine::Space space) {
  instanceTransform.Translate(direction * moveSpeed * FrameTime(isDeltaTime), space);
}

void CoroutineFundamental::RigidbodyMove(const engine::Transform& instanceTransform, engine::Rigidbody& rgbd,
                                         const engine::Vector3& direction, float moveSpeed, bool isDeltaTime) {
  // Uses the physics step length, not the frame time, so it must be called once per physics step:
  // 5 units per second at a step of 0.02 moves 0.1.
  const float step = isDeltaTime ? engine::Time::fixedDeltaTime() : engine::Time::fixedUnscaledDeltaTime();
  rgbd.MovePosition(instanceTransform.position() + direction * moveSpeed * step);
}

CoroutineRunPtr CoroutineFundamental::FadeUsingShader(engine::Renderer& rend, std::string propertyName,
                                                      float fromAlpha, float toAlpha, float duration,
                                                      Action doLast, bool isDeltaTime) {
  const engine::Color current = rend.material().color();
  auto block = std::make_shared<engine::MaterialPropertyBlock>(
      ShaderHelper::GetPropertyBlock_InitializeColor(rend, current, propertyName));
  engine::Ref<engine::Renderer> ref(rend);
  auto callback = [ref, block, propertyName](engine::Color c) {
    if (!ref) return;
    block->SetColor(propertyName, c);
    ref->SetPropertyBlock(*block);
  };
  auto cr = CoroutineRun::Make();
  return cr->Initialize(
      IEFadeFromTo(cr, TransformRef(rend.transform()), current, callback, fromAlpha, toAlpha, duration, isDeltaTime),
      std::move(doLast));
}

CoroutineRunPtr CoroutineFundamental::FadeUsingMaterial(engine::Renderer& rend, std::string propertyName,
                                                        float fromAlpha, float toAlpha, float duration,
                                                        Action doLast, bool isDeltaTime) {
  const engine::Color current = rend.material().color();
  engine::Ref<engine::Renderer> ref(rend);
  auto callback = [ref, propertyName](engine::Color c) {
    if (ref) ref->material().SetColor(propertyName, c);
  };
  auto cr = CoroutineRun::Make();
  return cr->Initialize(
      IEFadeFromTo(cr, TransformRef(rend.transform()), current, callback, fromAlpha, toAlpha, duration, isDeltaTime),
      std::move(doLast));
}

CoroutineRunPtr CoroutineFundamental::ColorChangeUsingMaterial(engine::Renderer& rend, std::string propertyName,
                                                               engine::Color fromColor, engine::Color toColor,
                                                               float duration, Action doLast,
                                                               int materialIndex, bool isDeltaTime) {
  engine::Ref<engine::Renderer> ref(rend);
  auto callback = [ref, propertyName, materialIndex](engine::Color c) {
    if (ref) ref->GetMaterial(materialIndex).SetColor(propertyName, c);
  };
  auto cr = CoroutineRun::Make();
  return cr->Initialize(IELerpWithinSeconds<engine::Color, engine::Color>(cr, fromColor, toColor, duration, callback,
                                                                          nullptr, isDeltaTime),
                        std::move(doLast));
}

}  // namespace Tavo::Helper
