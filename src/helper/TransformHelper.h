#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "helper/CoroutineRun.h"

namespace Tavo::Helper {

class TransformHelper {
 public:
  TransformHelper() = delete;
  // `axis` is 'x', 'y' or 'z' (lower case); any other character changes nothing.
  static engine::Vector3 ChangeVectorValue(engine::Vector3 vec, char axis, float newVal);
  // A second axis applies only when given and with a non-zero value.
  static engine::Vector3 GetUpdatedPosition(const engine::Transform& instance, char axis, float newVal,
                                            engine::Space space = engine::Space::Self, char axis2 = '\0',
                                            float newVal2 = 0.0f);
  static void UpdatePosition(engine::Transform& instance, char axis, float newVal,
                             engine::Space space = engine::Space::Self, char axis2 = '\0', float newVal2 = 0.0f);
  static CoroutineRunPtr RescaleTransform(engine::Transform& trans, engine::Vector3 endScale, float duration,
                                          CoroutineRun::Action doLast = nullptr);
  static CoroutineRunPtr RescaleTransform(engine::Transform& trans, engine::Vector3 startScale,
                                          engine::Vector3 endScale, float duration,
                                          CoroutineRun::Action doLast = nullptr);
  static CoroutineRunPtr MoveFromTo(engine::Transform& trans, engine::Vector2 endPosition, float duration = 1.0f,
                                    CoroutineRun::Action doLast = nullptr);
  static CoroutineRunPtr MoveFromTo(engine::Transform& trans, engine::Vector2 startPosition,
                                    engine::Vector2 endPosition, float duration = 1.0f,
                                    CoroutineRun::Action doLast = nullptr);
  // Moves a parent without moving its children; their sibling order ends reversed.
  static void Unparent_ChangePos_Reparent(engine::Transform& trans, const engine::Vector3& toPos);
};

}  // namespace Tavo::Helper
