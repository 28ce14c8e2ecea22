#pragma once
// A progression-analytics provider for tests: records what the game sent.
#include <string>
#include <vector>

#include "engine/services/ProgressionAnalytics.h"

namespace engine {

class FakeProgressionAnalytics : public ProgressionAnalytics {
 public:
  struct Event {
    ProgressionStatus status;
    std::string progression;
    bool operator==(const Event&) const = default;
  };

  void Initialize() override { ++initializeCount; }
  void AddProgressionEvent(ProgressionStatus status, const std::string& progression) override {
    events.push_back({status, progression});
  }

  int initializeCount = 0;
  std::vector<Event> events;
};

}  // namespace engine
