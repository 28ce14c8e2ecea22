/*
 * Exposes the confetti's parent to the engine under its field name and activates that object when
 * asked; nothing in this class switches it off again.
 */
#pragma once
// Switches on the confetti at the goal.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::UI {

class UIParticleEffectHandler : public engine::MonoBehaviour {
 public:
  void EnableConfetti();
  static void Reflect(engine::TypeInfo<UIParticleEffectHandler>& t) {
    t.Field("confettiParent", &UIParticleEffectHandler::confettiParent);
  }

 private:
  engine::Ref<engine::Transform> confettiParent;
};

}  // namespace Tavo::HyperCasualGame::UI
