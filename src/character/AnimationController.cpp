#include "character/AnimationController.h"

#include "engine/reflect/TypeRegistry.h"

namespace Tavo::HyperCasualGame::Character {

std::map<AnimationType, std::string>& AnimationController::DanceDictionary() {
  static std::map<AnimationType, std::string> dictionary;
  return dictionary;
}

void AnimationController::Start() {
  animator = GetComponent<engine::Animator>();
  // Only the idle and run kinds get a flag; a kind already entered (by another controller)
  // ends the filling.
  auto& dictionary = DanceDictionary();
  for (int k = static_cast<int>(AnimationType::Idle); k <= static_cast<int>(AnimationType::Run); ++k) {
    const auto type = static_cast<AnimationType>(k);
    if (dictionary.count(type)) break;
    if (static_cast<std::size_t>(k) > danceTypeArray.size()) break;
    dictionary.emplace(type, danceTypeArray[static_cast<std::size_t>(k) - 1]);
  }
}

void AnimationController::ChangeAnimationState(AnimationType animationType) {
  if (animationType == AnimationType::None) return;
  auto& dictionary = DanceDictionary();
  auto next = dictionary.find(animationType);
  // A kind without a flag (the goal) changes nothing: clearing the current flag would leave the
  // animator with no state asked for.
  if (next == dictionary.end()) return;
  if (animator) {
    if (currentAnimationType != AnimationType::None)
      if (auto current = dictionary.find(currentAnimationType); current != dictionary.end())
        animator->SetBool(current->second, false);
    animator->SetBool(next->second, true);
  }
  currentAnimationType = animationType;
}

void AnimationController::OnDestroy() { DanceDictionary().clear(); }

}  // namespace Tavo::HyperCasualGame::Character

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Character::AnimationController)
