/*
 * Activates the confetti's parent object on request, does nothing when no parent is assigned, and
 * registers the component type.
 */
#include "ui/UIParticleEffectHandler.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace Tavo::HyperCasualGame::UI {

void UIParticleEffectHandler::EnableConfetti() {
  if (confettiParent) confettiParent->gameObject().SetActive(true);
}

}  // namespace Tavo::HyperCasualGame::UI

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::UI::UIParticleEffectHandler)
