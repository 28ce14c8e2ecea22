#pragma once
// Makes the phone vibrate while vibration is switched on; a restart of the stage stops a
// vibration that is still running.
#include <optional>

#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame {

class SceneHandler;

class VibrationHandler : public engine::MonoBehaviour {
 public:
  // `vibrateIndex` picks nothing on the platforms we have; callers pass their configured index.
  void Vibrate(int vibrateIndex, long vibrationDuration = 400);
  void StopVibration();
  static void Reflect(engine::TypeInfo<VibrationHandler>&) {}

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<SceneHandler> sceneHandler;
};

}  // namespace Tavo::HyperCasualGame
