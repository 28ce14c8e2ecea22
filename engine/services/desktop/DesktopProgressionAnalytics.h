#pragma once
// The desktop provider: every event goes to the log and, with a recorder, to its events table
// as kind "progression", name the progression, params {"status": "Start"}.
#include <memory>
#include <string>

#include "engine/services/ProgressionAnalytics.h"

namespace engine {

class EventRecorder;

class DesktopProgressionAnalytics : public ProgressionAnalytics {
 public:
  explicit DesktopProgressionAnalytics(std::shared_ptr<EventRecorder> recorder = nullptr);

  void Initialize() override;
  void AddProgressionEvent(ProgressionStatus status, const std::string& progression) override;

  bool IsInitialized() const { return initialized_; }

 private:
  std::shared_ptr<EventRecorder> recorder_;
  bool initialized_ = false;
};

}  // namespace engine
