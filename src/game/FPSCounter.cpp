/*
 * Samples the smoothed frame time when a countdown runs out and writes the result into a label.
 */
#include "game/FPSCounter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"

namespace Tavo::HyperCasualGame {

void FPSCounter::Start() { label = GetComponentInChildren<engine::TextLabel>(true); }

void FPSCounter::Update() {
  const float t = engine::Time::smoothDeltaTime();
  if (timer > 0.0f) {
    timer -= t;
  } else {
    // A restart frame takes no sample while `refresh` is above 0, so the label reads 0 until the
    // first countdown ends.
    timer = refresh;
  }
  // A frame time of 0.016 gives 62.5, cut to 62; the test on t avoids dividing by zero.
  if (timer <= 0.0f && t > 0.0f) avgFramerate = std::trunc(1.0f / t);
  if (!label) return;
  std::string text = display;
  const auto at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(static_cast<int>(avgFramerate)));
  label->SetText(text);
}

}  // namespace Tavo::HyperCasualGame

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::FPSCounter)
