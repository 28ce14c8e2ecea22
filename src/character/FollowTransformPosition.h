#pragma once
// Keeps the swarm's container with the character: height and depth exactly, the sideways
// position eased so that the swarm trails a little when the character sways.
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Character {

class FollowTransformPosition : public engine::MonoBehaviour {
 public:
  void SetFollowTrans(engine::Transform* trans) { followTrans = trans; }

  static void Reflect(engine::TypeInfo<FollowTransformPosition>& t) {
    t.Field("followTrans", &FollowTransformPosition::followTrans).Field("smoothTime", &FollowTransformPosition::smoothTime);
  }

 protected:
  void FixedUpdate() override;

 private:
  engine::Ref<engine::Transform> followTrans;
  float smoothTime = 0.1f;
  engine::Vector3 currentVelocity;
};

}  // namespace Tavo::HyperCasualGame::Character
