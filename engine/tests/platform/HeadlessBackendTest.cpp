#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/platform/headless/HeadlessBackend.h"

namespace {
namespace fs = std::filesystem;

// The store of a headless run lies where the desktop window's library puts it, so that the
// two kinds of run share one; the folder is made when missing.
TEST(HeadlessBackend, PreferencesFolderFollowsTheDesktopRuleAndIsCreated) {
  const fs::path data = fs::temp_directory_path() / ("didozi-xdg-" + std::to_string(::getpid()));
  fs::remove_all(data);
  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::string restore = saved ? saved : "";
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);

  engine::HeadlessBackend backend;
  EXPECT_EQ(backend.PreferencesFolder("Tavo", "Didozi"), (data / "Tavo" / "Didozi").string() + "/");
  EXPECT_TRUE(fs::is_directory(data / "Tavo" / "Didozi"));
  EXPECT_EQ(backend.PreferencesFolder("", "Solo"), (data / "Solo").string() + "/");

  if (saved) ::setenv("XDG_DATA_HOME", restore.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
  fs::remove_all(data);
}

TEST(HeadlessBackend, StartsWithThePhoneScreenAndNoFrames) {
  engine::HeadlessBackend backend({720, 1280});
  ASSERT_TRUE(backend.Start());
  EXPECT_EQ(engine::Screen::width(), 720);
  EXPECT_EQ(engine::Screen::height(), 1280);
  EXPECT_TRUE(backend.PumpEvents());
  EXPECT_FALSE(backend.SaveScreenshot("never.png"));
}

}  // namespace
