/*
 * Maps animation kinds to animator flag names in one static table that the controllers share. A
 * change clears the flag of the current kind before it sets the next, and a kind missing from the
 * table leaves the state as it was.
 */
#pragma once
// Switches the animator's bool flags by animation kind, one flag set at a time.
#include <map>
#include <string>
#include <vector>

#include "character/AnimationType.h"
#include "engine/anim/Animator.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Character {

class AnimationController : public engine::MonoBehaviour {
 public:
  static std::map<AnimationType, std::string>& DanceDictionary();

  void ChangeAnimationState(AnimationType animationType);
  AnimationType CurrentAnimationType() const { return currentAnimationType; }

  static void Reflect(engine::TypeInfo<AnimationController>& t) {
    t.Field("danceTypeArray", &AnimationController::danceTypeArray);
  }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Order matters: a kind reads the entry at its value minus one, so Idle (1) gets "isIdle" and
  // Run (2) gets "isRunning".
  std::vector<std::string> danceTypeArray{"isIdle", "isRunning", "isGoal"};
  engine::Ref<engine::Animator> animator;
  AnimationType currentAnimationType = AnimationType::None;
};

}  // namespace Tavo::HyperCasualGame::Character
