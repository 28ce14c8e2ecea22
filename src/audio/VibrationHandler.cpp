#include "audio/VibrationHandler.h"

#include "engine/reflect/TypeRegistry.h"
#include "roles/IGameManager.h"
#include "audio/Vibration.h"

namespace Tavo::HyperCasualGame {

void VibrationHandler::Vibrate(int /*vibrateIndex*/, long vibrationDuration) {
  IGameManager* gm = IGameManager::sSingleton();
  if (!gm || !gm->IsVibration()) return;
  Helper::Vibration::Vibrate(static_cast<std::int64_t>(vibrationDuration));
}

void VibrationHandler::StopVibration() { Helper::Vibration::Cancel(); }

}  // namespace Tavo::HyperCasualGame

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::VibrationHandler)
