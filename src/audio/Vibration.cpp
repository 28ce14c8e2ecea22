#include "audio/Vibration.h"

#include "engine/platform/Vibrator.h"

namespace Tavo::HyperCasualGame::Audio {

void Vibration::Vibrate() { engine::Vibrator::Current().Vibrate(250); }
void Vibration::Vibrate(std::int64_t milliseconds) { engine::Vibrator::Current().Vibrate(milliseconds); }
void Vibration::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
  engine::Vibrator::Current().Vibrate(pattern, repeat);
}
bool Vibration::HasVibrator() { return engine::Vibrator::Current().HasVibrator(); }
void Vibration::Cancel() { engine::Vibrator::Current().Cancel(); }

bool Vibration::isAndroid() {
#if defined(__ANDROID__)
  return true;
#else
  return false;
#endif
}

}  // namespace Tavo::HyperCasualGame::Audio
