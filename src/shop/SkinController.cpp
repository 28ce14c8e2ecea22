#include "shop/SkinController.h"

#include "engine/reflect/TypeRegistry.h"

namespace Tavo::HyperCasualGame::Character::Skin {

void SkinController::ChangeSkin(bool /*isRewardedSkin*/) {
  // The skin models come with the skin catalogue; until a catalogue is set the look stays.
  ++changeCount;
}

}  // namespace Tavo::HyperCasualGame::Character::Skin

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Character::Skin::SkinController)
