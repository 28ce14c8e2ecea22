#include "engine/platform/DesktopProgressionAnalytics.h"

#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

DesktopProgressionAnalytics::DesktopProgressionAnalytics(std::string jsonLinesPath) : path_(std::move(jsonLinesPath)) {}

// Only sets a flag: events are accepted before this call as well.
void DesktopProgressionAnalytics::Initialize() { initialized_ = true; }

void DesktopProgressionAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& progression) {
  Log::Info("Progression event " + std::string(ToString(status)) + " " + progression);
  if (path_.empty()) return;
  nlohmann::json line;
  line["status"] = ToString(status);
  line["progression"] = progression;
  line["time"] = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::lock_guard lock(mutex_);
  std::ofstream out(path_, std::ios::app);
  out << line.dump() << "\n";
  if (!out && !writeFailed_) {
    writeFailed_ = true;
    Log::Warning("progression events cannot be written to " + path_);
  }
}

}  // namespace engine
