#pragma once
// The log into the platform's own log (Android's logcat), where a phone's stderr goes nowhere:
// the SDL backend makes it the platform sink where the platform has a system log. The writer is
// a seam: on Android the system log (PlatformLogSink::SystemWriter), in tests a recorder. Priorities are Android's numbers; the system log cuts entries at about 4 KB, so a
// longer line goes as several entries, split between UTF-8 characters.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

class PlatformLogSink : public LogSink {
 public:
  enum Priority { Debug = 3, Info = 4, Warn = 5, Error = 6 };
  using Writer = std::function<void(int priority, const char* tag, const char* text)>;
  static constexpr std::size_t kMaxEntry = 4000;

  explicit PlatformLogSink(Writer writer, std::string tag = "Didozi");
  void Write(const LogLine& line) override;

  static int PriorityOf(LogLevel level);
  // The system log's writer: __android_log_write on Android, null elsewhere.
  static Writer SystemWriter();

 private:
  Writer writer_;
  std::string tag_;
};

}  // namespace engine
