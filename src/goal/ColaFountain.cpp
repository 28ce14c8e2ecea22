#include "goal/ColaFountain.h"

#include "engine/reflect/TypeRegistry.h"
#include "roles/IGameManager.h"
#include "skin/IWardrobe.h"
#include "skin/SkinType.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Goal::ColaFountain)

namespace Tavo::HyperCasualGame::Goal {

engine::Color ColaFountain::ColorFor(int skinType) const {
  for (const ColaColor& c : colors)
    if (c.skinType == skinType) return c.color;
  return colors.empty() ? engine::Color::white : colors.front().color;
}

void ColaFountain::OnEnable() {
  IGameManager* gm = IGameManager::sSingleton();
  Character::Skin::IWardrobe* wardrobe = gm ? gm->Found<Character::Skin::IWardrobe>() : nullptr;
  const int skin = wardrobe ? static_cast<int>(wardrobe->EquippedColaSkinType()) : 0;
  const engine::Color c = ColorFor(skin);
  // Each drop somewhere between the cola's colour and a lighter shade of it, where the light
  // catches it.
  const engine::Color light{c.r + (1.0f - c.r) * 0.35f, c.g + (1.0f - c.g) * 0.35f, c.b + (1.0f - c.b) * 0.35f, c.a};
  for (auto& system : liquid) {
    if (!system) continue;
    system->startColor = c;
    system->startColorMax = light;
    system->Clear();
    system->Play();
  }
}

}  // namespace Tavo::HyperCasualGame::Goal
