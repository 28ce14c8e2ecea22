/*
 * Passes vibration requests to the platform helper while the player's setting allows them, and
 * cancels a running one when the scene handler reports a restart. Start keeps the scene handler it
 * subscribed to, because OnDestroy has to undo that same subscription.
 */
#include "setting/VibrationHandler.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/GameManager.h"
#include "game/SceneHandler.h"
#include "helper/Vibration.h"
#include "setting/SettingHandler.h"

namespace Tavo::HyperCasualGame {

void VibrationHandler::Start() {
  GameManager* gm = GameManager::sSingleton();
  sceneHandler = gm ? gm->SceneHandler() : nullptr;
  if (sceneHandler) sceneHandler->OnRestartGame().Subscribe(this, &VibrationHandler::StopVibration);
}

void VibrationHandler::OnDestroy() {
  if (sceneHandler) sceneHandler->OnRestartGame().Unsubscribe(this, &VibrationHandler::StopVibration);
}

void VibrationHandler::Vibrate(int /*vibrateIndex*/, long vibrationDuration) {
  GameManager* gm = GameManager::sSingleton();
  // Read on each call, so a changed setting counts from the next request; a missing manager or
  // setting handler counts as off.
  if (!gm || !gm->SettingHandler() || !gm->SettingHandler()->IsVibration()) return;
  Helper::Vibration::Vibrate(static_cast<std::int64_t>(vibrationDuration));
}

void VibrationHandler::StopVibration() { Helper::Vibration::Cancel(); }

}  // namespace Tavo::HyperCasualGame

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::VibrationHandler)
