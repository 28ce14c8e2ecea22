#include "audio/VibrationHandler.h"

#include "engine/reflect/TypeRegistry.h"
#include "roles/IGameManager.h"
#include "audio/Vibration.h"

namespace Tavo::HyperCasualGame::Audio {

void VibrationHandler::Vibrate(int /*vibrateIndex*/, long vibrationDuration) {
  IGameManager* gm = IGameManager::sSingleton();
  if (!gm || !gm->IsVibration()) return;
  Audio::Vibration::Vibrate(static_cast<std::int64_t>(vibrationDuration));
}

void VibrationHandler::StopVibration() { Audio::Vibration::Cancel(); }

}  // namespace Tavo::HyperCasualGame::Audio

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Audio::VibrationHandler)
