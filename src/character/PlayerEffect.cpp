#include "character/PlayerEffect.h"

#include "engine/reflect/TypeRegistry.h"

#include "engine/core/Application.h"

namespace Tavo::HyperCasualGame::Character {

void PlayerEffect::Start() {
  // Rich haptics are an iPhone feature; the phones this game ships on report none.
  isSupportCoreHaptic = engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer;
}

}  // namespace Tavo::HyperCasualGame::Character

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Character::PlayerEffect)
