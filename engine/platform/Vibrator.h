#pragma once
// Port of the device's vibrator. Android reaches the platform's vibrator service through JNI;
// the desktop provider has no motor and writes each request to the log at debug level; tests
// install the fake.
//
// The app (or the Android backend) picks the provider at start-up with SetCurrent; without one,
// Current() is the platform's own: the JNI provider on Android, the desktop one elsewhere.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Vibrator {
 public:
  virtual ~Vibrator() = default;

  virtual bool HasVibrator() = 0;
  // Vibrates for `milliseconds`, replacing a vibration that is still running.
  virtual void Vibrate(std::int64_t milliseconds) = 0;
  // Alternating off and on durations in milliseconds; `repeat` is the index the pattern loops
  // back to, or -1 to play it once.
  virtual void Vibrate(const std::vector<std::int64_t>& pattern, int repeat) = 0;
  // Stops a running vibration; nothing when none runs.
  virtual void Cancel() = 0;

  static Vibrator& Current();
  // Null puts the platform's provider back.
  static void SetCurrent(std::shared_ptr<Vibrator> provider);
  // The platform's own provider, made for this build's platform.
  static std::shared_ptr<Vibrator> MakePlatformProvider();
};

class DesktopVibrator : public Vibrator {
 public:
  bool HasVibrator() override { return false; }
  void Vibrate(std::int64_t milliseconds) override;
  void Vibrate(const std::vector<std::int64_t>& pattern, int repeat) override;
  void Cancel() override;
};

}  // namespace engine
