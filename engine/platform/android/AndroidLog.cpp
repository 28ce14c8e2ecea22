// The system log's writer for PlatformLogSink (Android's; none elsewhere) and, on Android, the
// sink installed as the library loads.
#include "engine/platform/PlatformLogSink.h"

#if defined(__ANDROID__)
#include <android/log.h>
#endif

namespace engine {

PlatformLogSink::Writer PlatformLogSink::SystemWriter() {
#if defined(__ANDROID__)
  return [](int priority, const char* tag, const char* text) { __android_log_write(priority, tag, text); };
#else
  return nullptr;
#endif
}

}  // namespace engine

#if defined(__ANDROID__)
namespace {
// A phone's stderr goes nowhere: from the library's load on, the log goes to the system log.
const bool systemLogInstalled = [] {
  engine::Log::SetConsole(false);
  engine::Log::AddSink(std::make_shared<engine::PlatformLogSink>(engine::PlatformLogSink::SystemWriter()));
  return true;
}();
}  // namespace
#endif
