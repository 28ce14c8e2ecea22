#include "setting/VibrationHandler.h"

#include "engine/reflect/TypeRegistry.h"

namespace Tavo::HyperCasualGame {

// The vibrator is reached through the platform's device services, which this build has not
// connected yet.
void VibrationHandler::Vibrate(int /*vibrateIndex*/, long /*vibrationDuration*/) {}

void VibrationHandler::StopVibration() {}

}  // namespace Tavo::HyperCasualGame

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::VibrationHandler)
