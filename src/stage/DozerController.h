#pragma once
// Pushes each of its children forward along its own forward axis for a set local distance.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Stage {

class DozerController : public engine::MonoBehaviour {
 public:
  void DozerPush();

  static void Reflect(engine::TypeInfo<DozerController>& t) {
    t.Field("speed", &DozerController::speed).Field("forwardLocalDistance", &DozerController::forwardLocalDistance);
  }

 private:
  float speed = 1.0f;
  float forwardLocalDistance = 3.5f;
};

}  // namespace Tavo::HyperCasualGame::Stage
