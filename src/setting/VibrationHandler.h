#pragma once
// Makes the phone vibrate when vibration is on; nothing on platforms without a vibrator.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame {

class VibrationHandler : public engine::MonoBehaviour {
 public:
  void Vibrate(int vibrateIndex, long vibrationDuration = 400);
  void StopVibration();
  static void Reflect(engine::TypeInfo<VibrationHandler>&) {}
};

}  // namespace Tavo::HyperCasualGame
