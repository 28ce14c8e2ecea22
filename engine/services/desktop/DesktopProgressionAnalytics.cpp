#include "engine/services/desktop/DesktopProgressionAnalytics.h"

#include "engine/core/Log.h"
#include "engine/services/desktop/EventRecorder.h"

namespace engine {

DesktopProgressionAnalytics::DesktopProgressionAnalytics(std::shared_ptr<EventRecorder> recorder)
    : recorder_(std::move(recorder)) {}

void DesktopProgressionAnalytics::Initialize() { initialized_ = true; }

void DesktopProgressionAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& progression) {
  Log::Info("Progression event " + std::string(ToString(status)) + " " + progression);
  if (recorder_) recorder_->Record("progression", progression, {{"status", ToString(status)}});
}

}  // namespace engine
