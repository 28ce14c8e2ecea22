/*
 * Logs through the static Log and checks that each occurrence of the home folder reaches a sink as
 * a tilde, while other paths pass unchanged.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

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

}  // namespace
