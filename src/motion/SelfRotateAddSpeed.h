#pragma once
// The spin burst of a minion: each Rotate() starts it fast and lets it slow to a stop.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"
#include "helper/CoroutineRun.h"

namespace Tavo::HyperCasualGame::Motion {

class SelfRotateAddSpeed : public engine::MonoBehaviour {
 public:
  void Rotate();

  float Speed() const { return speed; }
  float MaxRotateSpeed() const { return maxRotateSpeed; }
  float MaxRotateDuration() const { return maxRotateDuration; }

  static void Reflect(engine::TypeInfo<SelfRotateAddSpeed>& t) {
    t.Field("maxRotateSpeed", &SelfRotateAddSpeed::maxRotateSpeed)
        .Field("maxRotateDuration", &SelfRotateAddSpeed::maxRotateDuration);
  }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  float maxRotateSpeed = 1200.0f;
  float maxRotateDuration = 2.0f;
  float speed = 0.0f;
  std::shared_ptr<Tavo::Helper::CoroutineRun> cr;
};

}  // namespace Tavo::HyperCasualGame::Motion
