#pragma once
// The desktop provider: every event goes to the log and, when a file is given, is appended to
// it as one JSON object a line: {"status":"Start","progression":"Stage001","time":...}.
#include <mutex>
#include <string>

#include "engine/platform/ProgressionAnalytics.h"

namespace engine {

class DesktopProgressionAnalytics : public ProgressionAnalytics {
 public:
  explicit DesktopProgressionAnalytics(std::string jsonLinesPath = {});

  void Initialize() override;
  void AddProgressionEvent(ProgressionStatus status, const std::string& progression) override;

  bool IsInitialized() const { return initialized_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  bool initialized_ = false;
  bool writeFailed_ = false;  // logged once
  std::mutex mutex_;
};

}  // namespace engine
