#include "helper/CoroutineHelper.h"

#include <cmath>

#include "helper/HelperObj.h"

namespace Tavo::Helper {

namespace {
// Self means relative to the parent, anything else the world. A start value read here must be
// written back through WritePosition with the same space, or the object would jump.
engine::Vector3 ReadPosition(const engine::Transform& t, engine::Space space) {
  return space == engine::Space::Self ? t.localPosition() : t.position();
}
void WritePosition(engine::Transform& t, const engine::Vector3& p, engine::Space space) {
  if (space == engine::Space::Self) {
    t.SetLocalPosition(p);
  } else {
    t.SetPosition(p);
  }
}
}  // namespace

CoroutineRunPtr CoroutineHelper::WaitFor(float seconds, Action doLast,
                                         ValueCallback<float> callbackMethod, bool isRealSeconds) {
  auto cr = CoroutineRun::Make();
  return cr->Initialize(IEWaitFor(cr, seconds, std::move(callbackMethod), isRealSeconds), std::move(doLast));
}

CoroutineRunPtr CoroutineHelper::WaitNextFrame(Action doLast) {
  auto cr = CoroutineRun::Make();
  return cr->Initialize(IEWaitNextFrame(cr), std::move(doLast));
}

CoroutineRunPtr CoroutineHelper::WaitUntilCurrentAnimationEnds(engine::Animator& animator,
                                                               Action doLast) {
  auto cr = CoroutineRun::Make();
  return cr->Initialize(IEWaitUntilCurrentAnimationEnds(cr, engine::Ref<engine::Animator>(animator)), std::move(doLast));
}

CoroutineRunPtr CoroutineHelper::WaitUntilFuncReturnsTrue(Predicate checkMethod,
                                                          Action doLast, float timeOutDuration) {
  auto cr = CoroutineRun::Make();
  return cr->Initialize(IEWaitUntilFuncReturnsTrue(cr, std::move(checkMethod), timeOutDuration), std::move(doLast));
}

CoroutineRunPtr CoroutineHelper::RunActionUntilBreak(float runEvery, Action action,
                                                     Predicate breakMethod, bool isRunAtStart,
                                                     bool isRealSeconds, bool isFixedUpdate, float timeOutDuration) {
  auto cr = CoroutineRun::Make();
  return cr->Initialize(IERunActionUntilBreak(cr, runEvery, std::move(action), std::move(breakMethod), isRunAtStart,
                                              isRealSeconds, isFixedUpdate, timeOutDuration));
}

// Acts on the host as a whole, so routines started there by unrelated callers stop too; use a
// single handle to stop just one.
void CoroutineHelper::StopAllCoroutine() {
  // Only an existing host: stopping must never create one.
  if (auto* host = HelperObj::ExistingInstance()) host->StopAllCoroutines();
}

CoroutineRunPtr CoroutineHelper::MoveTo(engine::Rigidbody& rgbd, engine::Vector3 goToPosition, float moveSpeed,
                                        Action doLast, engine::Vector3 disregardAxis,
                                        bool isDeltaTime) {
  goToPosition = DisregardAxisNewPosition(goToPosition, disregardAxis);
  const engine::Vector3 direction = GetDirection(rgbd.transform().position(), goToPosition);
  engine::Ref<engine::Rigidbody> body(rgbd);
  auto moveAct = [body, direction, moveSpeed, isDeltaTime] {
    if (body) RigidbodyMove(body->transform(), *body, direction, moveSpeed, isDeltaTime);
  };
  auto cr = CoroutineRun::Make();
  return cr->Initialize(IEMove(cr, TransformRef(rgbd.transform()), moveAct, goToPosition, [] {}, true),
                        std::move(doLast));
}

CoroutineRunPtr CoroutineHelper::FadeToUsingShader(engine::Renderer& rend, float toAlpha, float duration,
                                                   Action doLast, std::string propertyName,
                                                   bool isDeltaTime) {
  return FadeUsingShader(rend, std::move(propertyName), rend.material().color().a, toAlpha, duration,
                         std::move(doLast), isDeltaTime);
}

CoroutineRunPtr CoroutineHelper::FadeFromToUsingShader(engine::Renderer& rend, float fromAlpha, float toAlpha,
                                                       float duration, Action doLast,
                                                       std::string propertyName, bool isDeltaTime) {
  return FadeUsingShader(rend, std::move(propertyName), fromAlpha, toAlpha, duration, std::move(doLast), isDeltaTime);
}

CoroutineRunPtr CoroutineHelper::FadeToUsingMaterial(engine::Renderer& rend, float toAlpha, float duration,
                                                     Action doLast, std::string propertyName,
                                                     bool isDeltaTime) {
  return FadeUsingMaterial(rend, std::move(propertyName), rend.material().color().a, toAlpha, duration,
                           std::move(doLast), isDeltaTime);
}

CoroutineRunPtr CoroutineHelper::FadeFromToUsingMaterial(engine::Renderer& rend, float fromAlpha, float toAlpha,
                                                         float duration, Action doLast,
                                                         std::string propertyName, bool isDeltaTime) {
  return FadeUsingMaterial(rend, std::move(propertyName), fromAlpha, toAlpha, duration, std::move(doLast),
                           isDeltaTime);
}

CoroutineRunPtr CoroutineHelper::ColorToUsingMaterial(engine::Renderer& rend, engine::Color toColor, float duration,
                                                      Action doLast, int materialIndex,
                                                      std::string propertyName, bool isDeltaTime) {
  return ColorChangeUsingMaterial(rend, std::move(propertyName), rend.material().color(), toColor, duration,
                                  std::move(doLast), materialIndex, isDeltaTime);
}

CoroutineRunPtr CoroutineHelper::ColorToUsingMaterial(engine::Renderer& rend, engine::Color fromColor,
                                                      engine::Color toColor, float duration,
                                                      Action doLast, std::string propertyName,
                                                      bool isDeltaTime) {
  return ColorChangeUsingMaterial(rend, std::move(propertyName), fromColor, toColor, duration, std::move(doLast), 0,
                                  isDeltaTime);
}

CoroutineRunPtr CoroutineHelper::MoveTo(engine::Transform& instance, engine::Vector3 goToPosition, float moveSpeed,
                                        Action doLast, engine::Vector3 disregardAxis,
                                        bool isDeltaTime, engine::Space space) {
  goToPosition = DisregardAxisNewPosition(goToPosition, disregardAxis);
  const engine::Vector3 direction = GetDirection(instance.position(), goToPosition);
  TransformRef ref(instance);
  auto moveAct = [ref, direction, moveSpeed, isDeltaTime, space] {
    if (ref) TransformMove(*ref, direction, moveSpeed, isDeltaTime, space);
  };
  auto cr = CoroutineRun::Make();
  return cr->Initialize(IEMove(cr, ref, moveAct, goToPosition), std::move(doLast));
}

CoroutineRunPtr CoroutineHelper::MoveToWithin(engine::Transform& instance, engine::Vector3 goToPosition,
                                              float duration, Action doLast, bool isDeltaTime,
                                              engine::Space space) {
  const float moveSpeed = engine::Vector3::Distance(instance.position(), goToPosition) / duration;
  const engine::Vector3 direction = GetDirection(instance.position(), goToPosition);
  TransformRef ref(instance);
  auto moveAct = [ref, direction, moveSpeed, isDeltaTime, space] {
    if (ref) TransformMove(*ref, direction, moveSpeed, isDeltaTime, space);
  };
  auto cr = CoroutineRun::Make();
  return cr->Initialize(IEMove(cr, moveAct, duration, isDeltaTime), std::move(doLast));
}

CoroutineRunPtr CoroutineHelper::MoveFor(engine::Transform& instance, engine::Vector3 direction, float moveSpeed,
                                         float duration, Action doLast, bool isDeltaTime,
                                         engine::Space space) {
  TransformRef ref(instance);
  auto moveAct = [ref, direction, moveSpeed, isDeltaTime, space] {
    if (ref) TransformMove(*ref, direction, moveSpeed, isDeltaTime, space);
  };
  auto cr = CoroutineRun::Make();
  return cr->Initialize(IEMove(cr, moveAct, duration, isDeltaTime), std::move(doLast));
}

CoroutineRunPtr CoroutineHelper::RotateWithinSeconds(engine::Transform& target, engine::Vector3 rotateAmount,
                                                     float duration, Action doLast, bool isDeltaTime,
                                                     engine::Space space) {
  auto cr = CoroutineRun::Make();
  return cr->Initialize(IERotateWithinSeconds(cr, TransformRef(target), rotateAmount, duration, isDeltaTime, space),
                        std::move(doLast));
}

CoroutineRunPtr CoroutineHelper::LerpFromTo(engine::Transform& instance, engine::Vector3 fromPosition,
                                            engine::Vector3 goToPosition, float duration,
                                            Action doLast, engine::Vector3 disregardAxis,
                                            bool isDeltaTime, engine::Space space) {
  fromPosition = DisregardAxisNewPosition(fromPosition, disregardAxis);
  goToPosition = DisregardAxisNewPosition(goToPosition, disregardAxis);
  WritePosition(instance, fromPosition, space);
  return LerpTo(instance, goToPosition, duration, std::move(doLast), engine::Vector3::zero, isDeltaTime, space);
}

CoroutineRunPtr CoroutineHelper::LerpTo(engine::Transform& instance, engine::Vector3 goToPosition, float duration,
                                        Action doLast, engine::Vector3 disregardAxis,
                                        bool isDeltaTime, engine::Space space) {
  const engine::Vector3 start = ReadPosition(instance, space);
  const engine::Vector3 end = DisregardAxisNewPosition(goToPosition, disregardAxis);
  TransformRef ref(instance);
  auto write = [ref, space](engine::Vector3 p) {
    if (ref) WritePosition(*ref, p, space);
  };
  auto cr = CoroutineRun::Make();
  return cr->Initialize(IELerpWithinSeconds<engine::Vector3, engine::Vector3>(cr, start, end, duration, std::move(write),
                                                                              nullptr, isDeltaTime),
                        std::move(doLast));
}

CoroutineRunPtr CoroutineHelper::LerpTo(engine::Transform& instance, engine::Transform& goToInstance, float duration,
                                        Action doLast, engine::Vector3 /*disregardAxis*/,
                                        bool isDeltaTime, engine::Space space) {
  TransformRef ref(instance);
  auto write = [ref, space](engine::Vector3 p) {
    if (ref) WritePosition(*ref, p, space);
  };
  auto cr = CoroutineRun::Make();
  return cr->Initialize(IELerpWithinSeconds<TransformRef, engine::Vector3>(cr, ref, TransformRef(goToInstance),
                                                                           duration, std::move(write), nullptr, isDeltaTime),
                        std::move(doLast));
}

CoroutineRunPtr CoroutineHelper::LerpWithSpeed(float startValue, float endValue, float speed,
                                               ValueCallback<float> callbackMethod,
                                               Action doLast, Predicate breakMethod,
                                               bool isDeltaTime) {
  const float duration = std::fabs(endValue - startValue) / speed;
  return LerpWithinSeconds<float>(startValue, endValue, duration, std::move(callbackMethod), std::move(doLast),
                                  std::move(breakMethod), isDeltaTime);
}

CoroutineRunPtr CoroutineHelper::QuaternionLerpWithinSeconds(engine::Transform& instance,
                                                             engine::Quaternion startValue,
                                                             engine::Quaternion endValue, float duration,
                                                             Action doLast,
                                                             Predicate breakMethod, bool isDeltaTime) {
  auto cr = CoroutineRun::Make();
  return cr->Initialize(IEQuaternionLerpWithinSeconds(cr, TransformRef(instance), startValue, endValue, duration,
                                                      std::move(breakMethod), isDeltaTime),
                        std::move(doLast));
}

}  // namespace Tavo::Helper
