#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::shared_ptr<LogSink>> sinks;
  std::function<void(long&, double&)> stamp;
  std::shared_ptr<LogSink> platform = std::make_shared<ConsoleSink>();
  bool console = true;
  // A player's console shows what went wrong; what went right is for --verbose and --log.
  LogLevel consoleLevel = LogLevel::Warning;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    case LogLevel::Debug: return "debug: ";
    default: return "";
  }
}

}  // namespace

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

namespace {
// Log lines end up in bug reports and shared files: the player's home folder (which often
// holds their name) is written "~".
std::string WithoutHome(std::string_view text) {
  // Read once, at the first line logged; later changes to HOME are not seen.
  static const std::string home = [] {
    const char* h = std::getenv("HOME");
    std::string dir = h ? h : "";
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // The closing slash keeps "/home/player" from matching inside "/home/player2". An unset HOME
    // or a bare "/" gives an empty string, which turns the replacement off.
    return dir.size() > 1 ? dir + "/" : std::string();
  }();
  std::string out(text);
  if (home.empty()) return out;
  // The search resumes two characters on, just past the "~/" it wrote. With home "/home/player/",
  // "open /home/player/a.txt" becomes "open ~/a.txt".
  for (std::size_t at = out.find(home); at != std::string::npos; at = out.find(home, at + 2))
    out.replace(at, home.size(), "~/");
  return out;
}
}  // namespace

int Log::Severity(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return 0;
    case LogLevel::Info: return 1;
    case LogLevel::Warning: return 2;
    case LogLevel::Error: return 3;
  }
  return 1;
}

namespace {
bool ConsoleTakes(const LogState& s, LogLevel level) {
  return s.console && s.platform && Log::Severity(level) >= Log::Severity(s.consoleLevel) && s.platform->Wants(level);
}
}  // namespace

bool Log::Wants(LogLevel level) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (ConsoleTakes(s, level)) return true;
  for (auto& sink : s.sinks)
    if (sink->Wants(level)) return true;
  return false;
}

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  std::vector<std::shared_ptr<LogSink>> sinks;
  std::shared_ptr<LogSink> platform;
  long frame = 0;
  double time = 0.0;
  {
    std::lock_guard lock(s.mutex);
    if (ConsoleTakes(s, level)) platform = s.platform;
    for (auto& sink : s.sinks)
      if (sink->Wants(level)) sinks.push_back(sink);
    // A line that no sink wants costs no string.
    if (!platform && sinks.empty()) return;
    if (s.stamp) s.stamp(frame, time);
  }
  const LogLine line{level, WithoutHome(text), frame, time};
  if (platform) platform->Write(line);
  for (auto& sink : sinks) sink->Write(line);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  std::lock_guard lock(State().mutex);
  State().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  std::lock_guard lock(State().mutex);
  auto& sinks = State().sinks;
  // Removes all entries for this sink, so one that was added twice goes completely.
  std::erase(sinks, sink);
}

void Log::ClearSinks() {
  std::lock_guard lock(State().mutex);
  State().sinks.clear();
}

void Log::SetStampSource(std::function<void(long&, double&)> source) {
  std::lock_guard lock(State().mutex);
  State().stamp = std::move(source);
}

void Log::SetPlatformSink(std::shared_ptr<LogSink> sink) {
  std::lock_guard lock(State().mutex);
  State().platform = sink ? std::move(sink) : std::make_shared<ConsoleSink>();
}

void Log::SetConsole(bool on) {
  std::lock_guard lock(State().mutex);
  State().console = on;
}

void Log::SetConsoleLevel(LogLevel lowest) {
  std::lock_guard lock(State().mutex);
  State().consoleLevel = lowest;
}

LogLevel Log::ConsoleLevel() {
  std::lock_guard lock(State().mutex);
  return State().consoleLevel;
}

void CaptureSink::Write(const LogLine& line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(line);
}

std::vector<LogLine> CaptureSink::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> CaptureSink::Texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (auto& l : lines_) out.push_back(l.text);
  return out;
}

// Takes no lock itself, because Count locks the same mutex.
bool CaptureSink::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts lines that hold the fragment, not occurrences: two in one line count once.
size_t CaptureSink::Count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

void CaptureSink::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

// What reaches the console is chosen by the log's console level (Log::SetConsoleLevel).
void ConsoleSink::Write(const LogLine& line) {
  std::fprintf(stderr, "%s%s\n", LevelName(line.level), line.text.c_str());
}

// Mode "w" empties an existing file. If opening fails, file_ stays null and Write drops its lines.
FileSink::FileSink(const std::string& path) { file_ = std::fopen(path.c_str(), "w"); }

FileSink::~FileSink() {
  if (file_) std::fclose(file_);
}

void FileSink::Write(const LogLine& line) {
  if (!file_) return;
  std::lock_guard lock(mutex_);
  std::fprintf(file_, "%ld %.4f %s%s\n", line.frame, line.time, LevelName(line.level), line.text.c_str());
  // Flushed after each line, so the lines written so far are not left in the buffer if the process
  // crashes.
  std::fflush(file_);
}

}  // namespace engine
