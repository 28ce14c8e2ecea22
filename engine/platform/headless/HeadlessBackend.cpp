/*
 * Gives runs without a window their screen size, console log, clock and preferences folder. Start
 * sets the size from the options and installs the log sink; the other methods do not depend on it
 * having run.
 */
#include "engine/platform/headless/HeadlessBackend.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

bool HeadlessBackend::Start() {
  Screen::SetSize(options_.width, options_.height);
  Log::SetPlatformSink(std::make_shared<ConsoleSink>());
  return true;
}

double HeadlessBackend::Seconds() const {
  using namespace std::chrono;
  // The steady clock does not jump when the system time is changed. Its zero point is arbitrary,
  // so only differences between two readings mean anything.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string HeadlessBackend::PreferencesFolder(const std::string& organisation, const std::string& app) const {
  // The rule of the desktop window's library: $XDG_DATA_HOME, else ~/.local/share, then
  // organisation/app/.
  namespace fs = std::filesystem;
  fs::path base;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) base = data;
  else if (const char* home = std::getenv("HOME"); home && *home) base = fs::path(home) / ".local" / "share";
  else return {};
  // With XDG_DATA_HOME=/data, organisation "org" and app "game" this gives /data/org/game; an
  // empty organisation gives /data/game.
  fs::path folder = organisation.empty() ? base / app : base / organisation / app;
  std::error_code error;
  // A folder that already exists is not an error.
  fs::create_directories(folder, error);
  if (error) {
    Log::Error("cannot create the preferences folder " + folder.string() + ": " + error.message());
    return {};
  }
  return folder.string() + "/";
}

bool HeadlessBackend::SaveScreenshot(const std::string& path) const {
  Log::Error("a run without a window draws no frames; nothing to save to " + path);
  return false;
}

}  // namespace engine
