/*
 * Runs log calls through a PlatformLogSink whose writer stores each entry in memory. The fixture
 * adds the sink to the static Log before a test and removes it afterwards, so whatever the test
 * logs ends up in entries. The last test goes around the fixture to cover the system writer and a
 * sink that has no writer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/PlatformLogSink.h"

namespace {

struct Entry {
  int priority;
  std::string tag, text;
};

class PlatformLog : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::AddSink(sink); }
  void TearDown() override { engine::Log::RemoveSink(sink); }
  std::vector<Entry> entries;
  // The writer captures a bare this, so TearDown must take the sink out of the Log before the
  // fixture and its entries are destroyed.
  std::shared_ptr<engine::PlatformLogSink> sink = std::make_shared<engine::PlatformLogSink>(
      [this](int p, const char* tag, const char* text) { entries.push_back({p, tag, text}); });
};

TEST_F(PlatformLog, EachLevelGoesAtItsPriorityUnderTheGamesTag) {
  engine::Log::Debug("d");
  engine::Log::Info("i");
  engine::Log::Warning("w");
  engine::Log::Error("e");
  ASSERT_EQ(entries.size(), 4u);
  const int expected[] = {3, 4, 5, 6};  // the system log's DEBUG, INFO, WARN, ERROR
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(entries[i].priority, expected[i]);
    EXPECT_EQ(entries[i].tag, "Didozi");
  }
  EXPECT_EQ(entries[3].text, "e");
}

TEST_F(PlatformLog, ALongLineGoesWholeInEntriesTheSystemLogKeepsAndNoCharacterIsSplit) {
  // "÷" is two bytes; placed so that the entry limit falls inside one.
  std::string line(engine::PlatformLogSink::kMaxEntry - 1, 'a');
  // The first ÷ starts at the last byte the entry could hold, so a correct split ends the first
  // entry one byte short of kMaxEntry.
  for (int i = 0; i < 3000; ++i) line += "÷";
  engine::Log::Info(line);
  ASSERT_GE(entries.size(), 2u);
  std::string joined;
  for (const auto& e : entries) {
    EXPECT_LE(e.text.size(), engine::PlatformLogSink::kMaxEntry);
    // UTF-8 continuation bytes look like 10xxxxxx, so this mask yields 0x80 for them alone.
    EXPECT_NE(static_cast<unsigned char>(e.text[0]) & 0xC0, 0x80) << "entry starts inside a character";
    joined += e.text;
  }
  EXPECT_EQ(joined, line);
  EXPECT_EQ(entries[0].text.size(), engine::PlatformLogSink::kMaxEntry - 1);
}

TEST(PlatformLogWriter, OnlyAndroidHasASystemLog) {
#if defined(__ANDROID__)
  EXPECT_TRUE(engine::PlatformLogSink::SystemWriter());
#else
  EXPECT_FALSE(engine::PlatformLogSink::SystemWriter());
  engine::PlatformLogSink quiet(nullptr);
  quiet.Write({engine::LogLevel::Error, "nowhere", 0, 0.0});  // no writer: nothing, no crash
#endif
}

}  // namespace
