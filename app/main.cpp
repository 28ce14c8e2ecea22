// The game executable: a window by default, --headless for tests, bots and benchmarks.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "AppOptions.h"
#include "Autoplayer.h"
#include "ServiceSetup.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/SceneSerializer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/reflect/JsonError.h"
#include "engine/store/PlayerPrefs.h"
#if __has_include("engine/render/Window.h")
#include "engine/render/Window.h"
#define DIDOZI_HAS_WINDOW 1
#endif

namespace {

using didozi::AppOptions;

int Fail(const std::string& line) {
  std::fprintf(stderr, "didozi: %s\n", line.c_str());
  return 2;
}

// A store file given on the command line must be a database (or not exist yet); anything
// else is refused before the store would move it aside.
bool LooksLikeStore(const std::string& path, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return true;  // created on open
  char header[16] = {};
  in.read(header, sizeof header);
  if (in.gcount() == 0) return true;  // an empty file becomes a new store
  if (in.gcount() < 16 || std::memcmp(header, "SQLite format 3", 16) != 0) {
    why = "not a store database";
    return false;
  }
  return true;
}

std::string DefaultPrefsPath() {
  char* dir = SDL_GetPrefPath("Tavo", "Didozi");
  std::string path = dir ? std::string(dir) + "prefs.db" : "prefs.db";
  SDL_free(dir);
  return path;
}

bool IsInteger(const std::string& v) {
  if (v.empty()) return false;
  std::size_t i = (v[0] == '-' || v[0] == '+') ? 1 : 0;
  if (i == v.size()) return false;
  for (; i < v.size(); ++i)
    if (v[i] < '0' || v[i] > '9') return false;
  return v.size() < 11;
}

bool IsDecimal(const std::string& v) {
  char* end = nullptr;
  std::strtod(v.c_str(), &end);
  return !v.empty() && *end == '\0' && v.find_first_of(".eE") != std::string::npos;
}

void WritePrefs(const AppOptions& o) {
  if (o.stage) engine::PlayerPrefs::SetInt("Stage", *o.stage - 1);
  for (auto& [key, value] : o.prefs) {
    if (IsInteger(value)) engine::PlayerPrefs::SetInt(key, std::stoi(value));
    else if (IsDecimal(value)) engine::PlayerPrefs::SetFloat(key, std::stof(value));
    else engine::PlayerPrefs::SetString(key, value);
  }
}

// The taps of the run in the --input format, so the same seed replays the same run.
bool WriteRecord(const std::string& path, std::vector<engine::ScriptedEvent> events) {
  std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.t < b.t; });
  std::ofstream out(path);
  for (const auto& e : events) {
    nlohmann::json j;
    j["t"] = e.t;
    const nlohmann::json at = {e.position.x, e.position.y};
    switch (e.kind) {
      case engine::ScriptedEvent::Tap: j["tap"] = at; break;
      case engine::ScriptedEvent::Down: j["down"] = at; break;
      case engine::ScriptedEvent::Up: j["up"] = at; break;
      case engine::ScriptedEvent::Key: j["key"] = std::string(engine::KeyCodeName(e.key)); break;
      case engine::ScriptedEvent::Pause: j["pause"] = e.paused; break;
    }
    out << j.dump() << "\n";
  }
  return static_cast<bool>(out);
}

bool WriteDump(const std::string& path, engine::Runtime& rt) {
  nlohmann::json j;
  j["frame"] = engine::Time::frameCount();
  j["time"] = engine::Time::timeAsDouble();
  j["unscaledTime"] = engine::Time::unscaledTime();
  j["scene"] = engine::SceneSerializer::Dump(rt.activeScene());
  j["persistent"] = engine::SceneSerializer::Dump(rt.persistentScene());
  std::ofstream out(path);
  out << j.dump(1) << "\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  AppOptions o;
  try {
    o = didozi::ParseOptions(argc, argv);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "didozi: %s\n%s", e.what(), didozi::Usage());
    return 2;
  }
  if (o.help) {
    std::fputs(didozi::Usage(), stdout);
    return 0;
  }
  if (!o.command.empty()) {
    std::fprintf(stderr, "didozi: unknown command '%s'\n%s", o.command.c_str(), didozi::Usage());
    return 2;
  }
  if (!o.contentDir.empty()) engine::Assets::SetContentRoot(o.contentDir);

  std::shared_ptr<engine::FileSink> logFile;
  if (!o.logFile.empty()) {
    logFile = std::make_shared<engine::FileSink>(o.logFile);
    if (!logFile->IsOpen()) return Fail(o.logFile + ": cannot be written");
    engine::Log::AddSink(logFile);
  }

  std::vector<engine::ScriptedEvent> script;
  if (!o.inputFile.empty()) {
    try {
      script = engine::ScriptedInput::LoadFile(o.inputFile);
    } catch (const engine::JsonError& e) {
      return Fail(e.what());
    }
  }

  std::string prefsPath = o.prefsFile.empty() ? DefaultPrefsPath() : o.prefsFile;
  if (!o.prefsFile.empty()) {
    std::string why;
    if (!LooksLikeStore(prefsPath, why)) return Fail(prefsPath + ": " + why);
  }
  if (!engine::PlayerPrefs::Open(prefsPath) && !o.prefsFile.empty())
    return Fail(prefsPath + ": cannot be opened as the store");
  WritePrefs(o);
  std::unique_ptr<didozi::ServiceSetup> services;
  try {
    services = std::make_unique<didozi::ServiceSetup>(o, engine::PlayerPrefs::Path());
  } catch (const std::runtime_error& e) {
    return Fail(e.what());
  }

  const bool windowed = !o.headless;
#ifdef DIDOZI_HAS_WINDOW
  std::unique_ptr<engine::Window> window;
  if (windowed) {
    engine::WindowOptions wo;
    wo.width = o.windowWidth;
    wo.height = o.windowHeight;
    wo.title = "Didozi";
    window = engine::Window::Open(wo);
    if (!window) return Fail("the window could not be opened (try --headless)");
  } else {
    engine::Screen::SetSize(1080, 1920);
  }
#else
  if (windowed) return Fail("this build has no window; run with --headless");
  engine::Screen::SetSize(1080, 1920);
#endif

  engine::RuntimeOptions ro;
  ro.seed = o.seed ? *o.seed : static_cast<unsigned>(SDL_GetPerformanceCounter());
  auto rt = std::make_unique<engine::Runtime>(ro);
  engine::SceneManager::SetBuildScenes(
      {"scenes/Game.scene.json", "scenes/StageSelect.scene.json", "scenes/RopeSelect.scene.json"});
  if (!script.empty()) rt->GetSubsystem<engine::ScriptedInput>().Add(script);
  if (o.autoplay) rt->GetSubsystem<didozi::Autoplayer>();

  try {
    engine::SceneManager::LoadSceneNow(0);
  } catch (const engine::JsonError& e) {
    return Fail(e.what());
  }

  const double fixedFrame = 1.0 / o.fps;
  const long frames = o.seconds ? static_cast<long>(std::llround(*o.seconds * o.fps)) : -1;
  int exitCode = 0;
  if (!windowed) {
    long limit = frames >= 0 ? frames : static_cast<long>(10 * o.fps);
    for (long i = 0; i < limit && !engine::Application::isQuitting(); ++i) rt->Frame(fixedFrame);
  }
#ifdef DIDOZI_HAS_WINDOW
  else {
    // With a frame count (screenshots, scripted runs) frames are fixed; else the real clock.
    const bool fixed = frames >= 0;
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    for (long i = 0; (!fixed || i < frames) && !engine::Application::isQuitting(); ++i) {
      if (!window->PumpEvents()) break;
      Uint64 now = SDL_GetPerformanceCounter();
      double dt = fixed ? fixedFrame : static_cast<double>(now - last) / freq;
      last = now;
      rt->Frame(dt);
      window->Present();
    }
    if (!o.screenshotFile.empty() && !window->SaveScreenshot(o.screenshotFile)) exitCode = Fail(o.screenshotFile + ": cannot be written");
  }
#endif
  if (!engine::Application::isQuitting()) rt->BroadcastApplicationQuit();
  if (!o.recordFile.empty()) {
    std::vector<engine::ScriptedEvent> events = script;
    if (o.autoplay) {
      const auto& taps = rt->GetSubsystem<didozi::Autoplayer>().Taps();
      events.insert(events.end(), taps.begin(), taps.end());
    }
    if (!WriteRecord(o.recordFile, std::move(events))) exitCode = Fail(o.recordFile + ": cannot be written");
  }
  if (!o.dumpFile.empty() && !WriteDump(o.dumpFile, *rt)) exitCode = Fail(o.dumpFile + ": cannot be written");
  rt.reset();
  services.reset();
#ifdef DIDOZI_HAS_WINDOW
  window.reset();
#endif
  engine::PlayerPrefs::Close();
  if (logFile) engine::Log::RemoveSink(logFile);
  return exitCode;
}
