#pragma once
// Makes the phone vibrate while vibration is switched on; the game manager stops a vibration
// that is still running when the stage restarts.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Audio {

class VibrationHandler : public engine::MonoBehaviour {
 public:
  // `vibrateIndex` picks nothing on the platforms we have; callers pass their configured index.
  void Vibrate(int vibrateIndex, long vibrationDuration = 400);
  void StopVibration();
  static void Reflect(engine::TypeInfo<VibrationHandler>&) {}
};

}  // namespace Tavo::HyperCasualGame::Audio
