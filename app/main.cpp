// The game executable: a window by default, --headless for tests, bots and benchmarks.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "AppOptions.h"
#include "Autoplayer.h"
#include "ServiceSetup.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/SceneSerializer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Backend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/reflect/JsonError.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/store/PlayerPrefs.h"
#include "roles/IGameManager.h"

namespace {

using didozi::AppOptions;

int Fail(const std::string& line) {
  std::fprintf(stderr, "didozi: %s\n", line.c_str());
  return 2;
}

// Empty, with a log line, when the platform's preferences folder cannot be made: the store
// then runs in memory rather than in whatever folder the game was started from.
std::string DefaultPrefsPath(const engine::Backend& backend) {
  std::string folder = backend.PreferencesFolder("Tavo", "Didozi");
  if (folder.empty()) {
    engine::Log::Warning("the preferences folder cannot be made; the store is kept in memory");
    return "";
  }
  return folder + "prefs.db";
}

std::unique_ptr<engine::Backend> MakeBackend(const AppOptions& o) {
  if (o.headless) return std::make_unique<engine::HeadlessBackend>();
  engine::WindowOptions wo;
  wo.width = o.windowWidth;
  wo.height = o.windowHeight;
  wo.title = "Didozi";
  wo.keepDriverMappedForLeakCheck = true;
  wo.keepLastFrame = !o.screenshotFile.empty();
  return engine::MakeWindowBackend(wo);
}

// Every value was checked while reading the options; they reach the store together or not at all.
void WritePrefs(const AppOptions& o) {
  engine::PlayerPrefs::Batch batch;
  if (o.stage) engine::PlayerPrefs::SetInt("Stage", *o.stage - 1);
  for (auto& [key, value] : o.prefs) {
    if (auto* i = std::get_if<int>(&value)) engine::PlayerPrefs::SetInt(key, *i);
    else if (auto* f = std::get_if<float>(&value)) engine::PlayerPrefs::SetFloat(key, *f);
    else engine::PlayerPrefs::SetString(key, std::get<std::string>(value));
  }
}

// One line at the start, on the console whatever its level: what runs, on which content and
// store, and the stage the store's progress plays when it is past the end of the list (which
// repeats from its first stage).
void StartLine() {
  std::string line = std::string("didozi ") + didozi::Version() + ": content " + engine::Assets::ContentRoot() +
                     ", store " + (engine::PlayerPrefs::Path().empty() ? std::string("in memory") : engine::PlayerPrefs::Path());
  if (auto* gm = Tavo::HyperCasualGame::IGameManager::sSingleton(); gm && gm->StageCount() > 0 && gm->Stage() >= gm->StageCount())
    line += "; stage " + std::to_string(gm->Stage() + 1) + " plays the list's stage " + std::to_string(gm->CurrentStage() + 1) +
            " of " + std::to_string(gm->StageCount());
  engine::Log::Info(line);
  if (engine::Log::Severity(engine::Log::ConsoleLevel()) > engine::Log::Severity(engine::LogLevel::Info))
    std::fprintf(stderr, "%s\n", line.c_str());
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
  std::ofstream out(path);
  out << engine::SceneSerializer::DumpRun(rt).dump(1) << "\n";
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
  if (o.verbose) engine::Log::SetConsoleLevel(engine::LogLevel::Info);
  // The game is laid out upright (1080 x 1920, up to a square tablet); a landscape window would
  // squeeze the stage into a strip and put its panels over each other.
  if (!o.headless && o.windowWidth > o.windowHeight)
    return Fail("--window " + std::to_string(o.windowWidth) + "x" + std::to_string(o.windowHeight) +
                ": the game is played upright; give a window at least as tall as it is wide");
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

  // The player's own store is kept aside whole if damaged; a store named for a QA run is
  // never touched: the run stops instead.
  std::unique_ptr<engine::Backend> backend = MakeBackend(o);
  std::string problem;
  if (o.prefsFile.empty()) {
    engine::PlayerPrefs::Open(DefaultPrefsPath(*backend));
  } else if (!engine::PlayerPrefs::Open(o.prefsFile, engine::PlayerPrefs::OnDamage::Refuse, &problem)) {
    return Fail(o.prefsFile + ": cannot be used as the store (" + problem + "); left as it is");
  }
  WritePrefs(o);
  std::unique_ptr<didozi::ServiceSetup> services;
  try {
    services = std::make_unique<didozi::ServiceSetup>(o, engine::PlayerPrefs::Path());
  } catch (const std::runtime_error& e) {
    return Fail(e.what());
  }

  if (!backend->Start())
    return Fail(o.headless ? "the headless platform could not start" : "the window could not be opened (try --headless)");
  // A headless run is heard by nobody: no sound device is opened (nor probed) unless the
  // environment names an audio driver (a recording through the disk driver). A window opens
  // its device beside the first frames instead of before them.
  if (o.headless) engine::AudioSystem::SetDeviceWanted(std::getenv("SDL_AUDIODRIVER") != nullptr);
  else engine::AudioSystem::OpenDeviceInBackground();
  // Nor is anything drawn: images are decoded only if something reads their pixels.
  if (o.headless) engine::Texture2D::SetDecodeOnUse(true);

  engine::RuntimeOptions ro;
  ro.seed = o.seed ? *o.seed : static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  auto rt = std::make_unique<engine::Runtime>(ro);
  engine::SceneManager::SetBuildScenes(
      {"scenes/Game.scene.json", "scenes/StageSelect.scene.json", "scenes/RopeSelect.scene.json"});
  if (!o.recordFile.empty()) engine::Input::SetRecording(true);
  if (!script.empty()) rt->GetSubsystem<engine::ScriptedInput>().Add(script);
  if (o.autoplay) rt->GetSubsystem<didozi::Autoplayer>().Play(o.autoplayModel, ro.seed);

  try {
    engine::SceneManager::LoadSceneNow(o.scene);
  } catch (const engine::JsonError& e) {
    return Fail(e.what());
  }
  StartLine();

  // Headless runs always step fixed frames (10 seconds of them unless told); windowed runs do
  // with a frame count (screenshots, scripted runs) and follow the real clock without one.
  engine::RunOptions run;
  run.fixedFrameTime = 1.0 / o.fps;
  run.frames = o.seconds ? static_cast<long>(std::llround(*o.seconds * o.fps)) : (o.headless ? static_cast<long>(10 * o.fps) : -1);
  if (!engine::Application::Run(*rt, *backend, run)) {
    // A browser's page: the frames run after main has returned, on what main set up; the page
    // ends with the tab, and the store is written as it changes.
    static struct {
      std::unique_ptr<engine::Runtime> rt;
      std::unique_ptr<didozi::ServiceSetup> services;
      std::unique_ptr<engine::Backend> backend;
      std::shared_ptr<engine::FileSink> logFile;
    } kept;
    kept = {std::move(rt), std::move(services), std::move(backend), std::move(logFile)};
    return 0;
  }

  int exitCode = 0;
  // Headless runs draw nothing; they leave --screenshot alone as they always have.
  if (!o.headless && !o.screenshotFile.empty() && !backend->SaveScreenshot(o.screenshotFile)) exitCode = Fail(o.screenshotFile + ": cannot be written");
  if (!o.recordFile.empty()) {
    // What the finger did (on the window, or the script's and the autoplayer's taps), at the
    // frames it did it, in the scripts' top-left pixels of a 1080 x 1920 screen.
    std::vector<engine::ScriptedEvent> events;
    for (const engine::Input::Press& p : engine::Input::Recorded()) {
      engine::ScriptedEvent e;
      e.kind = p.down ? engine::ScriptedEvent::Down : engine::ScriptedEvent::Up;
      e.t = p.t;
      e.position = {p.position.x * engine::ScriptedInput::kRefWidth / std::max(1.0f, p.screen.x),
                    (p.screen.y - p.position.y) * engine::ScriptedInput::kRefHeight / std::max(1.0f, p.screen.y)};
      events.push_back(e);
    }
    if (!WriteRecord(o.recordFile, std::move(events))) exitCode = Fail(o.recordFile + ": cannot be written");
  }
  if (!o.dumpFile.empty() && !WriteDump(o.dumpFile, *rt)) exitCode = Fail(o.dumpFile + ": cannot be written");
  // A content file that could not be read was left out of the run: the run does not pass.
  if (std::string error = engine::Assets::FirstLoadError(); !error.empty()) exitCode = Fail(error);
  rt.reset();
  services.reset();
  backend.reset();
  if (!engine::PlayerPrefs::Close()) exitCode = Fail("the store was locked by another process; the last changes are lost");
  if (logFile) engine::Log::RemoveSink(logFile);
  return exitCode;
}
