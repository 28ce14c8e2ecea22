#pragma once
// Port of the progression-analytics service: a start, complete or fail event per progression
// (a stage). Fire-and-forget: nothing waits for a result and failures are only logged.
//
// The app picks the provider at start-up (SetCurrent); tests install the fake. Without one,
// Current() is the build's default (DefaultProviders.h): on the desktop a provider that only
// writes the events to the log.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class ProgressionStatus { Start = 1, Complete = 2, Fail = 3 };

std::string_view ToString(ProgressionStatus status);

class ProgressionAnalytics {
 public:
  virtual ~ProgressionAnalytics() = default;

  virtual void Initialize() = 0;
  virtual void AddProgressionEvent(ProgressionStatus status, const std::string& progression) = 0;

  static ProgressionAnalytics& Current();
  // Null puts the default provider back.
  static void SetCurrent(std::shared_ptr<ProgressionAnalytics> provider);
};

}  // namespace engine
