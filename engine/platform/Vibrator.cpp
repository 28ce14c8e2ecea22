#include "engine/platform/Vibrator.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::shared_ptr<Vibrator>& Installed() {
  static std::shared_ptr<Vibrator> provider;
  return provider;
}
}  // namespace

Vibrator& Vibrator::Current() {
  auto& provider = Installed();
  if (!provider) provider = MakePlatformProvider();
  return *provider;
}

// The old provider may be destroyed here, so a reference taken earlier from Current() must not be
// used afterwards.
void Vibrator::SetCurrent(std::shared_ptr<Vibrator> provider) { Installed() = std::move(provider); }

#if !defined(__ANDROID__)
// Android builds define this function in AndroidVibrator.cpp; the guard keeps one definition per
// build.
std::shared_ptr<Vibrator> Vibrator::MakePlatformProvider() { return std::make_shared<DesktopVibrator>(); }
#endif

void DesktopVibrator::Vibrate(std::int64_t milliseconds) {
  if (Log::Wants(LogLevel::Debug)) Log::Debug("vibrator: vibrate " + std::to_string(milliseconds) + " ms");
}

void DesktopVibrator::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
  std::string text = "vibrator: pattern";
  // Appended piece by piece: gcc 12 reads "literal" + string as an overlapping copy (-Wrestrict).
  for (std::int64_t ms : pattern) {
    text += ' ';
    text += std::to_string(ms);
  }
  text += " ms, repeat " + std::to_string(repeat);
  Log::Debug(text);
}

void DesktopVibrator::Cancel() { Log::Debug("vibrator: cancel"); }

}  // namespace engine
