#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

TEST(Log, TheHomeFolderIsWrittenAsATilde) {
  const char* home = std::getenv("HOME");
  // A shorter HOME, such as a lone slash, would match inside almost any path.
  if (!home || std::string(home).size() < 2) GTEST_SKIP() << "no home folder";
  auto capture = std::make_shared<engine::CaptureSink>();
  engine::Log::AddSink(capture);
  engine::Log::SetConsole(false);
  engine::Log::Warning(std::string("cannot open \"") + home + "/.local/share/Tavo/Didozi/prefs.db\"; and " + home + "/x");
  engine::Log::Info("/elsewhere/prefs.db");
  engine::Log::RemoveSink(capture);
  ASSERT_EQ(capture->Texts().size(), 2u);
  EXPECT_EQ(capture->Texts()[0], "cannot open \"~/.local/share/Tavo/Didozi/prefs.db\"; and ~/x");
  EXPECT_EQ(capture->Texts()[1], "/elsewhere/prefs.db");
}

// Takes the warnings and errors only, as a sink for a console might.
class WarningsOnly : public engine::LogSink {
 public:
  void Write(const engine::LogLine& line) override { texts.push_back(line.text); }
  bool Wants(engine::LogLevel level) const override {
    return level == engine::LogLevel::Warning || level == engine::LogLevel::Error;
  }
  std::vector<std::string> texts;
};

TEST(Log, ALevelThatNoSinkWantsIsSkippedAndOneSinkThatWantsItGetsIt) {
  engine::Log::SetConsole(false);
  auto warnings = std::make_shared<WarningsOnly>();
  engine::Log::AddSink(warnings);
  EXPECT_FALSE(engine::Log::Wants(engine::LogLevel::Debug));
  EXPECT_FALSE(engine::Log::Wants(engine::LogLevel::Info));
  EXPECT_TRUE(engine::Log::Wants(engine::LogLevel::Warning));
  engine::Log::Debug("quiet");
  engine::Log::Warning("loud");
  EXPECT_EQ(warnings->texts, std::vector<std::string>{"loud"});

  // The console takes warnings and errors unless told to take more; a capture takes debug
  // lines too.
  engine::Log::SetConsole(true);
  EXPECT_FALSE(engine::Log::Wants(engine::LogLevel::Info));
  EXPECT_TRUE(engine::Log::Wants(engine::LogLevel::Error));
  engine::Log::SetConsoleLevel(engine::LogLevel::Info);
  EXPECT_TRUE(engine::Log::Wants(engine::LogLevel::Info));
  EXPECT_FALSE(engine::Log::Wants(engine::LogLevel::Debug));
  engine::Log::SetConsoleLevel(engine::LogLevel::Debug);
  EXPECT_TRUE(engine::Log::Wants(engine::LogLevel::Debug));
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  auto capture = std::make_shared<engine::CaptureSink>();
  engine::Log::AddSink(capture);
  EXPECT_TRUE(engine::Log::Wants(engine::LogLevel::Debug));
  engine::Log::Debug("heard");
  engine::Log::RemoveSink(capture);
  engine::Log::RemoveSink(warnings);
  EXPECT_EQ(capture->Texts(), std::vector<std::string>{"heard"});
  EXPECT_EQ(warnings->texts, std::vector<std::string>{"loud"});
}

}  // namespace
