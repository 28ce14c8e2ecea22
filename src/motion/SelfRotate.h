#pragma once
// Spins its object steadily about an axis of its own.
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Motion {

class SelfRotate : public engine::MonoBehaviour {
 public:
  float Speed() const { return speed; }

  static void Reflect(engine::TypeInfo<SelfRotate>& t) {
    t.Field("speed", &SelfRotate::speed).Field("rotation", &SelfRotate::rotation);
  }

 protected:
  void Update() override;

 private:
  float speed = 10.0f;
  engine::Vector3 rotation = engine::Vector3::up;
};

}  // namespace Tavo::HyperCasualGame::Motion
