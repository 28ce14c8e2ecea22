/*
 * Passes log lines to a writer function with a priority number and a tag, cutting long lines into
 * entries of at most kMaxEntry bytes.
 */
#include "engine/core/PlatformLogSink.h"

#if defined(__ANDROID__)
#include <android/log.h>
#endif

namespace engine {

PlatformLogSink::PlatformLogSink(Writer writer, std::string tag) : writer_(std::move(writer)), tag_(std::move(tag)) {}

int PlatformLogSink::PriorityOf(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return Warn;
    case LogLevel::Error: return Error;
    case LogLevel::Debug: return Debug;
    default: return Info;
  }
}

void PlatformLogSink::Write(const LogLine& line) {
  // SystemWriter is null off Android; lines are then dropped.
  if (!writer_) return;
  const int priority = PriorityOf(line.level);
  std::string_view rest = line.text;
  // An empty line still writes one entry. A line of 9000 ASCII characters goes out as 4000, 4000
  // and 1000.
  do {
    std::size_t cut = rest.size();
    if (cut > kMaxEntry) {
      cut = kMaxEntry;
      // Back up over continuation bytes (10xxxxxx) so no character is split in two.
      while (cut > 0 && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80) --cut;
      // With no character start found, cut at the limit anyway: a cut of 0 would loop forever.
      if (cut == 0) cut = kMaxEntry;
    }
    const std::string entry(rest.substr(0, cut));
    writer_(priority, tag_.c_str(), entry.c_str());
    rest.remove_prefix(cut);
  } while (!rest.empty());
}

PlatformLogSink::Writer PlatformLogSink::SystemWriter() {
#if defined(__ANDROID__)
  return [](int priority, const char* tag, const char* text) { __android_log_write(priority, tag, text); };
#else
  return nullptr;
#endif
}

}  // namespace engine
