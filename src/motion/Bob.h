#pragma once
// Bobs its object up and down about where it was laid out, as a pickup that wants taking does.
// Objects laid out side by side bob out of step (the phase follows their place).
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Motion {

class Bob : public engine::MonoBehaviour {
 public:
  static void Reflect(engine::TypeInfo<Bob>& t) {
    t.Field("height", &Bob::height).Field("period", &Bob::period);
  }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  float height = 0.15f;  // half the travel, in local units
  float period = 1.2f;   // seconds for one bob
  engine::Vector3 rest;
  float phase = 0.0f;
  float elapsed = -1.0f;  // below 0 until the first frame
};

}  // namespace Tavo::HyperCasualGame::Motion
