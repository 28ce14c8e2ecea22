#include "helper/TransformHelper.h"

#include <vector>

#include "engine/core/Ref.h"
#include "helper/CoroutineHelper.h"

namespace Tavo::Helper {

engine::Vector3 TransformHelper::ChangeVectorValue(engine::Vector3 vec, char axis, float newVal) {
  switch (axis) {
    case 'x':
      vec.x = newVal;
      break;
    case 'y':
      vec.y = newVal;
      break;
    case 'z':
      vec.z = newVal;
      break;
    default:
      break;
  }
  return vec;
}

engine::Vector3 TransformHelper::GetUpdatedPosition(const engine::Transform& instance, char axis, float newVal,
                                                    engine::Space space, char axis2, float newVal2) {
  // Self reads the local position and World the world one; UpdatePosition writes back through the
  // matching setter, so the two choices must stay in step.
  engine::Vector3 pos = space == engine::Space::Self ? instance.localPosition() : instance.position();
  pos = ChangeVectorValue(pos, axis, newVal);
  // From (1, 2, 3), axis 'x' with 5 and axis2 'y' with 0 gives (5, 2, 3): the zero leaves y as it
  // was.
  if (axis2 != '\0' && newVal2 != 0.0f) pos = ChangeVectorValue(pos, axis2, newVal2);
  return pos;
}

void TransformHelper::UpdatePosition(engine::Transform& instance, char axis, float newVal, engine::Space space,
                                     char axis2, float newVal2) {
  const engine::Vector3 pos = GetUpdatedPosition(instance, axis, newVal, space, axis2, newVal2);
  if (space == engine::Space::World) {
    instance.SetPosition(pos);
  } else {
    instance.SetLocalPosition(pos);
  }
}

CoroutineRunPtr TransformHelper::RescaleTransform(engine::Transform& trans, engine::Vector3 endScale, float duration,
                                                  CoroutineRun::Action doLast) {
  return RescaleTransform(trans, trans.localScale(), endScale, duration, std::move(doLast));
}

CoroutineRunPtr TransformHelper::RescaleTransform(engine::Transform& trans, engine::Vector3 startScale,
                                                  engine::Vector3 endScale, float duration,
                                                  CoroutineRun::Action doLast) {
  engine::Ref<engine::Transform> ref(trans);
  return CoroutineHelper::LerpWithinSeconds<engine::Vector3>(
      startScale, endScale, duration,
      [ref](engine::Vector3 s) {
        if (ref) ref->SetLocalScale(s);
      },
      std::move(doLast));
}

CoroutineRunPtr TransformHelper::MoveFromTo(engine::Transform& trans, engine::Vector2 endPosition, float duration,
                                            CoroutineRun::Action doLast) {
  const engine::Vector3 p = trans.localPosition();
  return MoveFromTo(trans, engine::Vector2(p.x, p.y), endPosition, duration, std::move(doLast));
}

CoroutineRunPtr TransformHelper::MoveFromTo(engine::Transform& trans, engine::Vector2 startPosition,
                                            engine::Vector2 endPosition, float duration,
                                            CoroutineRun::Action doLast) {
  engine::Ref<engine::Transform> ref(trans);
  return CoroutineHelper::LerpWithinSeconds<engine::Vector2>(
      startPosition, endPosition, duration,
      [ref](engine::Vector2 p) {
        if (ref) ref->SetLocalPosition(engine::Vector3(p.x, p.y, 0.0f));
      },
      std::move(doLast));
}

void TransformHelper::Unparent_ChangePos_Reparent(engine::Transform& trans, const engine::Vector3& toPos) {
  std::vector<engine::Transform*> detached;
  // Counts down because each detached child leaves the list, which would shift the indexes after
  // it. Children A, B, C are collected as C, B, A and attached again in that order.
  for (int i = trans.childCount() - 1; i >= 0; --i) {
    engine::Transform& child = trans.GetChild(i);
    child.SetParent(nullptr, true);
    detached.push_back(&child);
  }
  trans.SetPosition(toPos);
  for (engine::Transform* child : detached) child->SetParent(&trans, true);
}

}  // namespace Tavo::Helper
