/*
 * Declares the frame-rate label's settings and its countdown state.
 */
#pragma once
// A frame-rate label that changes about once per `refresh` seconds.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/TextLabel.h"

namespace Tavo::HyperCasualGame {

class FPSCounter : public engine::MonoBehaviour {
 public:
  static void Reflect(engine::TypeInfo<FPSCounter>& t) {
    t.Field("refresh", &FPSCounter::refresh).Field("display", &FPSCounter::display);
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  float refresh = 1.0f;
  // "{0}" marks where the number goes; a text without it is shown unchanged.
  std::string display = "{0} FPS";
  // Seconds left until the next sample; the frame after it reaches zero loads `refresh` again.
  float timer = 0.0f;
  float avgFramerate = 0.0f;
  engine::Ref<engine::TextLabel> label;
};

}  // namespace Tavo::HyperCasualGame
