#pragma once
// The engine's log. Lines are kept verbatim (rich-text colour tags included); each goes to
// every installed sink together with the frame number and the game time it was written at.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Debug lines go to the sinks (files, captures); the console shows only warnings and errors
// unless told otherwise (Log::SetConsoleLevel).
enum class LogLevel { Info = 0, Warning = 1, Error = 2, Debug = 3 };

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
  long frame = 0;
  double time = 0.0;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogLine& line) = 0;
  // Whether lines of this level are of any use to the sink; the log skips the work of a line
  // that no sink wants.
  virtual bool Wants(LogLevel) const { return true; }
};

class Log {
 public:
  static void Debug(std::string_view text);
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);
  // Whether any sink takes lines of this level: a caller that builds its line for a frequent
  // event asks first, so that play with nobody listening makes no string.
  static bool Wants(LogLevel level);

  // Sinks are shared: the caller keeps its own pointer to read a capture back.
  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  static void ClearSinks();
  // Where frame and time stamps come from; the runtime installs itself here.
  static void SetStampSource(std::function<void(long&, double&)> source);
  // Where the platform shows log lines; the backend installs its own (the console on a
  // desktop, logcat on a phone). Until then, and with null, the console.
  static void SetPlatformSink(std::shared_ptr<LogSink> sink);
  // The platform's sink is on unless switched off, e.g. by quiet test runs.
  static void SetConsole(bool on);
  // The least severe level the platform's sink shows: warnings and errors unless a run asks
  // for more (--verbose shows every line). Debug < Info < Warning < Error; sinks added with
  // AddSink (files, captures) are not filtered by it.
  static void SetConsoleLevel(LogLevel lowest);
  static LogLevel ConsoleLevel();
  // Debug 0, Info 1, Warning 2, Error 3: the order of severity (the enum's values are older
  // and stored in files, so they keep their numbers).
  static int Severity(LogLevel level);
};

// Keeps every line in memory; tests read it back.
class CaptureSink : public LogSink {
 public:
  void Write(const LogLine& line) override;
  std::vector<LogLine> Lines() const;
  std::vector<std::string> Texts() const;
  bool Contains(std::string_view fragment) const;
  size_t Count(std::string_view fragment) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

// Writes each line to stderr, warnings and errors marked as such; as the platform's sink it
// gets the levels the log's console level lets through.
class ConsoleSink : public LogSink {
 public:
  void Write(const LogLine& line) override;
};

// Appends "frame time text" lines to a file.
class FileSink : public LogSink {
 public:
  explicit FileSink(const std::string& path);
  ~FileSink() override;
  bool IsOpen() const { return file_ != nullptr; }
  void Write(const LogLine& line) override;

 private:
  std::FILE* file_ = nullptr;
  std::mutex mutex_;
};

}  // namespace engine
