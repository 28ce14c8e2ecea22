// didozi-soak: plays stage after stage headless, as a player would, and watches memory and the
// store. Each stage is played by the autoplayer (the one of --autoplay) through the result
// screen's button and the coin flight to the next stage's load; a stage lost (or not finished
// in time) is restarted the way the restart button does. Built with the sanitizers (the asan
// preset) any error report stops the run.
//
//   didozi-soak [--stages N] [--prefs FILE] [--report FILE] [--max-growth PERCENT] [--verbose]
//
// Prints one line per stage and a summary; exits 1 when memory grew by more than the allowed
// share from the first measured stage to the last, or when the store's stage and gold did not
// grow with the stages won.
#include <malloc.h>
#include <unistd.h>
#include <cstddef>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count (its header ships with clang, not with gcc).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/core/Application.h"
#include "game/GameManager.h"
#include "AppOptions.h"
#include "Autoplayer.h"
#include "ServiceSetup.h"

namespace {

using Tavo::HyperCasualGame::GameManager;
using Tavo::HyperCasualGame::GameState;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kStageLimit = 60.0;    // seconds of play before a stage counts as stuck
constexpr double kNextLimit = 20.0;     // seconds from the result to the next stage's load

long ResidentKb() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Live heap bytes: under the sanitizers this is exact and free of the quarantine that holds
// freed memory back from the system, so it shows a leak long before the resident size does.
long HeapKb() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
  return static_cast<long>(mallinfo2().uordblks / 1024);
#endif
}

struct Options {
  int stages = 20;
  std::string prefs;
  std::string report;
  double maxGrowth = 5.0;
  bool verbose = false;  // the game's log on the console
};

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--stages") o.stages = std::atoi(value().c_str());
    else if (a == "--prefs") o.prefs = value();
    else if (a == "--report") o.report = value();
    else if (a == "--max-growth") o.maxGrowth = std::atof(value().c_str());
    else if (a == "--verbose") o.verbose = true;
    else return false;
  }
  return o.stages > 0 && o.stages <= 100000;
}

class Player {
 public:
  explicit Player(engine::Runtime& rt) : rt_(rt) {
    rt.GetSubsystem<didozi::Autoplayer>();  // plays from the next frame on
    loadToken_ = engine::SceneManager::sceneLoaded().Subscribe([this](engine::Scene&, engine::LoadSceneMode) { ++loads_; });
  }
  ~Player() { engine::SceneManager::sceneLoaded().Unsubscribe(loadToken_); }

  // Plays the stage that is loaded now, as the autoplayer does from the command line: the start,
  // the hops, the result screen's button and any ad between stages. True when the store moved
  // on to the next stage and that stage has loaded.
  bool PlayOne() {
    const int stageBefore = engine::PlayerPrefs::GetInt("Stage");
    const long loadsBefore = loads_;
    const double start = engine::Time::unscaledTime();
    bool result = false;
    while (engine::Time::unscaledTime() - start < kStageLimit + (result ? kNextLimit : 0.0)) {
      GameManager* gm = GameManager::sSingleton();
      const GameState state = gm ? gm->GameState() : GameState::TitleScreen;
      if (state == GameState::GameOver) break;
      result = result || state == GameState::Result;
      if (result && loads_ != loadsBefore) break;
      rt_.Frame(kFrame);
    }
    const bool won = engine::PlayerPrefs::GetInt("Stage") > stageBefore;
    if (!won || loads_ == loadsBefore) {
      // Lost or stuck: load the stage the store holds, as the restart button does.
      engine::SceneManager::LoadScene(0);
      rt_.Frame(kFrame);
    }
    return won;
  }

 private:
  engine::Runtime& rt_;
  engine::EventToken loadToken_{};
  long loads_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) {
    std::fprintf(stderr, "usage: didozi-soak [--stages N] [--prefs FILE] [--report FILE] [--max-growth PERCENT] [--verbose]\n");
    return 2;
  }
  std::string prefs = o.prefs.empty() ? "/tmp/didozi-soak-" + std::to_string(::getpid()) + ".db" : o.prefs;
  if (o.prefs.empty())
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((prefs + suffix).c_str());
  engine::Log::SetConsole(o.verbose);
  if (o.verbose) engine::Log::SetConsoleLevel(engine::LogLevel::Info);
  if (!engine::PlayerPrefs::Open(prefs, engine::PlayerPrefs::OnDamage::Refuse)) {
    std::fprintf(stderr, "didozi-soak: %s: cannot be used as the store\n", prefs.c_str());
    return 2;
  }
  // The services' desktop providers, as the game installs them: the ad between stages is shown
  // and closed on the screen as a player sees it.
  didozi::AppOptions appOptions;
  appOptions.headless = true;
  auto services = std::make_unique<didozi::ServiceSetup>(appOptions, prefs);
  engine::Screen::SetSize(1080, 1920);
  engine::RuntimeOptions ro;
  ro.seed = 1;
  auto rt = std::make_unique<engine::Runtime>(ro);
  engine::SceneManager::SetBuildScenes(
      {"scenes/Game.scene.json", "scenes/StageSelect.scene.json", "scenes/RopeSelect.scene.json"});
  engine::SceneManager::LoadSceneNow(0);

  Player player(*rt);
  int won = 0, unpaid = 0, previousGold = 0;
  std::vector<long> rss, heap;
  std::FILE* report = o.report.empty() ? nullptr : std::fopen(o.report.c_str(), "w");
  for (int i = 1; i <= o.stages; ++i) {
    const bool stageWon = player.PlayOne();
    won += stageWon ? 1 : 0;
    const int gold = engine::PlayerPrefs::GetInt("Gold");
    if (stageWon && gold <= previousGold) ++unpaid;
    previousGold = gold;
    rss.push_back(ResidentKb());
    heap.push_back(HeapKb());
    char line[256];
    std::snprintf(line, sizeof line, "stage %4d %s  store Stage %d Gold %d  rss %ld KB  heap %ld KB\n", i,
                  stageWon ? "won " : "lost", engine::PlayerPrefs::GetInt("Stage"), gold, rss.back(), heap.back());
    std::fputs(line, stdout);
    if (report) std::fputs(line, report);
  }
  // Memory at the start is the mean over a window after the warm-up stages (pools, templates
  // and caches fill during the first ones), at the end the mean over the last window: a stage
  // ends at a different moment of its effects each time.
  const std::size_t window = std::min<std::size_t>(5, std::max<std::size_t>(1, rss.size() / 4));
  const std::size_t warmUp = std::min<std::size_t>(3, rss.size() - window);
  auto mean = [](const std::vector<long>& v, std::size_t from, std::size_t n) {
    long sum = 0;
    for (std::size_t k = from; k < from + n; ++k) sum += v[k];
    return n ? sum / static_cast<long>(n) : 0;
  };
  const long firstRss = mean(rss, warmUp, window), lastRss = mean(rss, rss.size() - window, window);
  const long firstHeap = mean(heap, warmUp, window), lastHeap = mean(heap, heap.size() - window, window);
  const int storedStage = engine::PlayerPrefs::GetInt("Stage");
  const int storedGold = engine::PlayerPrefs::GetInt("Gold");
  const double rssGrowth = firstRss ? 100.0 * (lastRss - firstRss) / firstRss : 0;
  const double heapGrowth = firstHeap ? 100.0 * (lastHeap - firstHeap) / firstHeap : 0;
  char summary[512];
  std::snprintf(summary, sizeof summary,
                "%d stages, %d won; store Stage %d Gold %d; start (stages %zu-%zu): rss %ld KB heap %ld KB; end (last %zu): "
                "rss %ld KB (%+.1f%%) heap %ld KB (%+.1f%%)\n",
                o.stages, won, storedStage, storedGold, warmUp + 1, warmUp + window, firstRss, firstHeap, window, lastRss,
                rssGrowth, lastHeap, heapGrowth);
  std::fputs(summary, stdout);
  if (report) {
    std::fputs(summary, report);
    std::fclose(report);
  }
  rt.reset();
  services.reset();
  engine::Assets::Clear();
  engine::PlayerPrefs::Close();
  if (o.prefs.empty())
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((prefs + suffix).c_str());

  int code = 0;
  if (rss.size() >= 2 * window && rssGrowth > o.maxGrowth) {
    std::fprintf(stderr, "didozi-soak: the resident size grew %.1f%% (allowed %.1f%%)\n", rssGrowth, o.maxGrowth);
    code = 1;
  }
  // The autoplayer wins every shipped stage: a soak that loses them tests the restart alone.
  if (won < o.stages) {
    std::fprintf(stderr, "didozi-soak: %d of %d stages lost or stuck\n", o.stages - won, o.stages);
    code = 1;
  }
  // Every stage won moves the store's stage on by one and pays something.
  if (storedStage != won || unpaid > 0) {
    std::fprintf(stderr, "didozi-soak: the store holds stage %d and gold %d after %d stages won (%d paid nothing)\n",
                 storedStage, storedGold, won, unpaid);
    code = 1;
  }
  return code;
}
