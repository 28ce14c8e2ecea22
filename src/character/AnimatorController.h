#pragma once
// Holder of the character's animator, found by the character at start.
#include "engine/anim/Animator.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame {
class IGameManager;
}

namespace Tavo::HyperCasualGame::Character {

class AnimatorController : public engine::MonoBehaviour {
 public:
  engine::Animator* CurrentAnimator() const { return currentAnimator.get(); }

  static void Reflect(engine::TypeInfo<AnimatorController>& t) {
    t.Field("currentAnimator", &AnimatorController::currentAnimator);
  }

 private:
  engine::Ref<engine::Animator> currentAnimator;
  engine::Ref<IGameManager> gm;
};

}  // namespace Tavo::HyperCasualGame::Character
