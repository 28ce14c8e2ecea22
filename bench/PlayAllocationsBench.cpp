// Real play allocates nothing: the game as its executable runs it (the build's scenes, the
// desktop services, the scripted finger, the autoplayer), every heap allocation of the process
// counted frame by frame. A stage's first second is left out (the scene is built then); after
// it no frame may allocate, or the benchmark fails naming the first frame that did. With
// DIDOZI_TRACE_ALLOCATIONS=1 in the environment the backtraces of that frame's allocations go
// to stderr (`addr2line -f -C -e build/release/bench/didozi-bench <offset>` names them).
//   stage1: the first stage played with a steady rhythm of scripted taps, through its result;
//   autoplay30: the autoplayer through the first thirty stages.
// The stage1 run is also a test (bench/CMakeLists.txt), with a planted allocation beside it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "AppOptions.h"
#include "Autoplayer.h"
#include "ServiceSetup.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/testing/Harness.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFps = 60.0;  // the game's own fixed frame rate
constexpr double kSettle = 1.0;  // seconds after a stage's scene is built that may allocate

enum class Player { ScriptedTaps, Autoplayer };

// DIDOZI_TRACE_ALLOCATIONS=all traces every allocating frame, not only the first.
const bool gTraceEvery = [] {
  const char* v = std::getenv("DIDOZI_TRACE_ALLOCATIONS");
  return v && std::string(v) == "all";
}();

// DIDOZI_PLANT_ALLOCATION=N allocates once inside the counted part of frame N: the check's own
// test, which the run must then report as that frame.
const long gPlantFrame = [] {
  const char* v = std::getenv("DIDOZI_PLANT_ALLOCATION");
  return v ? std::atol(v) : -1L;
}();
std::vector<char> gPlanted;  // kept, so the allocation cannot be optimised away

void BM_PlayAllocations(benchmark::State& state, Player who, double seconds, int stages) {
  const fs::path dir = fs::temp_directory_path() / ("didozi-play-allocs-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  engine::PlayerPrefs::Open((dir / "prefs.db").string());
  engine::Assets::SetContentRoot(std::string(DIDOZI_SOURCE_DIR) + "/content");
  std::uint64_t frames = 0, counted = 0, allocatingFrames = 0, allocations = 0;
  long firstFrame = -1;
  std::uint64_t firstCount = 0;
  int stageAtFirst = 0;
  double firstAt = 0;
  // As the headless game: nobody listens, so no sound device unless the environment names one.
  engine::AudioSystem::SetDeviceWanted(std::getenv("SDL_AUDIODRIVER") != nullptr);
  for (auto _ : state) {
    didozi::AppOptions options;
    options.analyticsFile = (dir / "analytics.db").string();
    didozi::ServiceSetup services(options, engine::PlayerPrefs::Path());
    engine::testing::Harness h{engine::testing::HarnessOptions{.fps = kFps, .captureLog = false}};
    engine::SceneManager::SetBuildScenes(
        {"scenes/Game.scene.json", "scenes/StageSelect.scene.json", "scenes/RopeSelect.scene.json"});
    if (who == Player::Autoplayer) {
      h.runtime().GetSubsystem<didozi::Autoplayer>();
    } else {
      // A steady player: the first tap once the title shows, then one hop every 0.9 s, on
      // through the result screen's buttons.
      std::vector<engine::ScriptedEvent> taps;
      for (double t = 1.3; t < seconds; t += 0.9) taps.push_back({engine::ScriptedEvent::Tap, t, {540, 1400}});
      h.runtime().GetSubsystem<engine::ScriptedInput>().Add(taps);
    }
    // A scene built (the next stage, or the same one again) starts the clock anew; the frame
    // that built it is its own.
    bool built = false;
    const auto token = engine::SceneManager::sceneLoaded().Subscribe([&](engine::Scene&, engine::LoadSceneMode) { built = true; });
    engine::SceneManager::LoadSceneNow(0);
    double stageStart = 0;
    const long total = static_cast<long>(seconds * kFps);
    for (long f = 0; f < total; ++f) {
      const bool settled = engine::Time::unscaledTime() - stageStart >= kSettle;
      const bool trace = settled && (firstFrame < 0 || gTraceEvery);
      const std::uint64_t before = bench::AllocationCount();
      if (trace) bench::TraceAllocations(true);
      h.Step(1);
      if (f == gPlantFrame) gPlanted.reserve(gPlanted.capacity() + 64);
      if (trace) bench::TraceAllocations(false);
      const std::uint64_t made = bench::AllocationCount() - before;
      ++frames;
      if (built) {
        built = false;
        stageStart = engine::Time::unscaledTime();
        continue;
      }
      if (!settled) continue;
      ++counted;
      if (made) {
        ++allocatingFrames;
        allocations += made;
        if (firstFrame < 0) {
          firstFrame = f, firstCount = made, firstAt = engine::Time::unscaledTime() - stageStart;
          stageAtFirst = engine::PlayerPrefs::GetInt("Stage", 0) + 1;
        }
      }
      if (stages && engine::PlayerPrefs::GetInt("Stage", 0) >= stages) break;
    }
    engine::SceneManager::sceneLoaded().Unsubscribe(token);
    state.counters["stage_reached"] = engine::PlayerPrefs::GetInt("Stage", 0) + 1;
    engine::SceneManager::ClearBuildScenes();
  }
  engine::Assets::Clear();
  engine::PlayerPrefs::Close();
  fs::remove_all(dir);
  engine::AudioSystem::SetDeviceWanted(true);
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["counted_frames"] = static_cast<double>(counted);
  state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
  state.counters["allocations"] = static_cast<double>(allocations);
  if (firstFrame >= 0)
    state.SkipWithError(("frame " + std::to_string(firstFrame) + " (stage " + std::to_string(stageAtFirst) + ", " +
                         std::to_string(firstAt) + " s into it) allocated " + std::to_string(firstCount) +
                         " times; " + std::to_string(allocatingFrames) + " of " + std::to_string(counted) +
                         " frames allocated, " + std::to_string(allocations) + " allocations in all, stage " +
                         std::to_string(static_cast<int>(state.counters["stage_reached"])) +
                         " reached; DIDOZI_TRACE_ALLOCATIONS=1 shows where")
                            .c_str());
}
BENCHMARK_CAPTURE(BM_PlayAllocations, stage1, Player::ScriptedTaps, 60.0, 0)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PlayAllocations, autoplay30, Player::Autoplayer, 1800.0, 30)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
