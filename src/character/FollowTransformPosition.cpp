#include "character/FollowTransformPosition.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "roles/IGameManager.h"

namespace Tavo::HyperCasualGame::Character {

void FollowTransformPosition::FixedUpdate() {
  if (!followTrans) return;
  const engine::Vector3 target = followTrans->localPosition();
  engine::Transform& self = transform();
  // Height and depth are matched before the easing, so x, which starts from 0 at each step, is the
  // one coordinate left to ease.
  self.SetLocalPosition({0.0f, target.y, target.z});
  self.SetLocalPosition(engine::Vector3::SmoothDamp(self.localPosition(), target, currentVelocity, smoothTime,
                                                    engine::Mathf::Infinity, engine::Time::fixedDeltaTime()));
  if (auto* gm = IGameManager::sSingleton(); gm && gm->GameState() == HyperCasualGame::GameState::Goal)
    self.SetLocalPosition(target);
}

}  // namespace Tavo::HyperCasualGame::Character

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Character::FollowTransformPosition)
