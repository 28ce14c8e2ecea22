// didozi-soak: plays stage after stage headless, as a player would, and watches memory and the
// store. Each stage is played by the autoplayer (the one of --autoplay) through the result
// screen's button and the coin flight to the next stage's load; a stage lost (or not finished
// in time) is restarted the way the restart button does. Built with the sanitizers (the asan
// preset) any error report stops the run.
//
//   didozi-soak [--stages N] [--prefs FILE] [--report FILE] [--max-growth PERCENT] [--verbose]
//
// Prints one line per stage and a summary; exits 1 when a stage was stuck (neither won nor lost
// in time) or more than a tenth were lost, when the store's stage
// did not move on by one with each stage won, when the gold stored did not grow by what the
// stage's eruption paid (its peak x the score multiplier x the floor's multiplier, as the run
// showed them), or when the live heap grew by more than the allowed share over the stages after
// the first lap of the stage list.
//
// Why the live heap after the first lap, and not the resident size from the start: the first lap
// fills what the game keeps for the rest of the run (the templates of each new kind of item, the
// pools' copies, the routine and contact tables at their largest stage so far), and the stages
// grow as they go, so memory rises through the first lap by design. Once every stage has been
// played, a stage played again needs nothing new: growth from there on is a leak. The resident
// size also holds pages the allocator keeps after a free (and, under the sanitizers, the
// quarantine), so it is printed but not judged.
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
#include "camera_view/CameraHandler.h"
#include "game/GameManager.h"
#include "goal/EndRewardMultiplier.h"
#include "goal/GoalController.h"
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
  int stages = 0;  // 0: two laps of the stage list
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
  return o.stages >= 0 && o.stages <= 100000;
}

class Player {
 public:
  explicit Player(engine::Runtime& rt) : rt_(rt) {
    rt.GetSubsystem<didozi::Autoplayer>();  // plays from the next frame on
    loadToken_ = engine::SceneManager::sceneLoaded().Subscribe([this](engine::Scene&, engine::LoadSceneMode) { ++loads_; });
  }
  ~Player() { engine::SceneManager::sceneLoaded().Unsubscribe(loadToken_); }
  // Whether the last stage played ended in a game over (not won, and not stuck either).
  bool LastLost() const { return lastLost_; }

  // What the eruption paid as the run showed it, read when the camera rig has passed the peak.
  struct Peak {
    bool seen = false;
    float height = 0, scoreMultiplier = 0;
    int floorMultiplier = 0;
    // The coin rule: the three factors multiplied in this order in floats, cut toward zero.
    int Coins() const { return static_cast<int>(height * scoreMultiplier * static_cast<float>(floorMultiplier)); }
  };

  // Plays the stage that is loaded now, as the autoplayer does from the command line: the start,
  // the hops, the result screen's button and any ad between stages. True when the store moved
  // on to the next stage and that stage has loaded.
  bool PlayOne(Peak& peak) {
    const int stageBefore = engine::PlayerPrefs::GetInt("Stage");
    const long loadsBefore = loads_;
    const double start = engine::Time::unscaledTime();
    bool result = false;
    lastLost_ = false;
    peak = {};
    while (engine::Time::unscaledTime() - start < kStageLimit + (result ? kNextLimit : 0.0)) {
      GameManager* gm = GameManager::sSingleton();
      const GameState state = gm ? gm->GameState() : GameState::TitleScreen;
      if (state == GameState::GameOver) {
        lastLost_ = true;
        break;
      }
      result = result || state == GameState::Result;
      if (result && loads_ != loadsBefore) break;
      // The rig switches itself off on the step that finds the eruption falling.
      if (!peak.seen && gm && state == GameState::EndAnimation && gm->CameraHandler() &&
          !gm->CameraHandler()->enabled() && gm->CameraHandler()->HighestPoint() > -1e30f) {
        peak.seen = true;
        peak.height = gm->CameraHandler()->HighestPoint();
        peak.scoreMultiplier = Tavo::HyperCasualGame::Goal::GoalController::ScoreMultiplier();
        peak.floorMultiplier = Tavo::HyperCasualGame::Goal::EndRewardMultiplier::MultiplyBy();
      }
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
  bool lastLost_ = false;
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

  // One lap is the stage list as the game has it; the first lap only warms up.
  const int lap = GameManager::sSingleton() ? std::max(1, GameManager::sSingleton()->StageCount()) : 1;
  const int stages = o.stages > 0 ? o.stages : 2 * lap;
  Player player(*rt);
  int won = 0, lost = 0, wrongStage = 0, wrongGold = 0;
  std::vector<long> rss, heap;
  std::FILE* report = o.report.empty() ? nullptr : std::fopen(o.report.c_str(), "w");
  auto say = [report](const char* text) {
    std::fputs(text, stdout);
    if (report) std::fputs(text, report);
  };
  for (int i = 1; i <= stages; ++i) {
    const int stageBefore = engine::PlayerPrefs::GetInt("Stage");
    const int goldBefore = engine::PlayerPrefs::GetInt("Gold");
    Player::Peak peak;
    const bool stageWon = player.PlayOne(peak);
    won += stageWon ? 1 : 0;
    lost += !stageWon && player.LastLost() ? 1 : 0;
    const int stage = engine::PlayerPrefs::GetInt("Stage");
    const int gold = engine::PlayerPrefs::GetInt("Gold");
    // A stage won moves the store on by one and pays, through the plain collect the autoplayer
    // takes, what its peak was worth; a stage lost changes neither.
    const int expectedGold = goldBefore + (stageWon && peak.seen ? peak.Coins() : 0);
    char line[320];
    if (stage != stageBefore + (stageWon ? 1 : 0)) {
      ++wrongStage;
      std::snprintf(line, sizeof line, "stage %4d: the store's stage went from %d to %d\n", i, stageBefore, stage);
      say(line);
    }
    if ((stageWon && !peak.seen) || gold != expectedGold) {
      ++wrongGold;
      std::snprintf(line, sizeof line,
                    "stage %4d: peak %.6f x score %.3f x floor %d pays %d, but the stored gold went from %d to %d\n", i,
                    peak.height, peak.scoreMultiplier, peak.floorMultiplier, peak.Coins(), goldBefore, gold);
      say(line);
    }
    rss.push_back(ResidentKb());
    heap.push_back(HeapKb());
    std::snprintf(line, sizeof line, "stage %4d %s  store Stage %d Gold %d  rss %ld KB  heap %ld KB\n", i,
                  stageWon ? "won " : "lost", stage, gold, rss.back(), heap.back());
    say(line);
  }
  // The live heap after the first lap: the mean over a window of stages after it, against the
  // mean over the last window (a stage ends at a different moment of its effects each time).
  const std::size_t measured = rss.size() > static_cast<std::size_t>(lap) ? rss.size() - lap : 0;
  const std::size_t window = std::min<std::size_t>(5, std::max<std::size_t>(1, measured / 4));
  const bool judged = measured >= 2 * window && measured >= 2;
  auto mean = [](const std::vector<long>& v, std::size_t from, std::size_t n) {
    long sum = 0;
    for (std::size_t k = from; k < from + n; ++k) sum += v[k];
    return n ? sum / static_cast<long>(n) : 0;
  };
  const std::size_t from = judged ? static_cast<std::size_t>(lap) : 0;
  const long firstRss = judged ? mean(rss, from, window) : 0, lastRss = judged ? mean(rss, rss.size() - window, window) : 0;
  const long firstHeap = judged ? mean(heap, from, window) : 0;
  const long lastHeap = judged ? mean(heap, heap.size() - window, window) : 0;
  const int storedStage = engine::PlayerPrefs::GetInt("Stage");
  const int storedGold = engine::PlayerPrefs::GetInt("Gold");
  const double rssGrowth = firstRss ? 100.0 * (lastRss - firstRss) / firstRss : 0;
  const double heapGrowth = firstHeap ? 100.0 * (lastHeap - firstHeap) / firstHeap : 0;
  char summary[512];
  if (judged)
    std::snprintf(summary, sizeof summary,
                  "%d stages, %d won; store Stage %d Gold %d; after the first lap of %d (stages %zu-%zu): heap %ld KB "
                  "rss %ld KB; end (last %zu): heap %ld KB (%+.1f%%) rss %ld KB (%+.1f%%)\n",
                  stages, won, storedStage, storedGold, lap, from + 1, from + window, firstHeap, firstRss, window,
                  lastHeap, heapGrowth, lastRss, rssGrowth);
  else
    std::snprintf(summary, sizeof summary,
                  "%d stages, %d won; store Stage %d Gold %d; memory not judged: the first lap of %d stages fills "
                  "what the game keeps, and %d stages leave too few after it\n",
                  stages, won, storedStage, storedGold, lap, stages);
  say(summary);
  if (report) std::fclose(report);
  rt.reset();
  services.reset();
  engine::Assets::Clear();
  engine::PlayerPrefs::Close();
  if (o.prefs.empty())
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((prefs + suffix).c_str());

  int code = 0;
  if (judged && heapGrowth > o.maxGrowth) {
    std::fprintf(stderr, "didozi-soak: the live heap grew %.1f%% after the first lap (allowed %.1f%%)\n", heapGrowth,
                 o.maxGrowth);
    code = 1;
  }
  // The hard stages are meant to be lost now and then, by the steady autoplayer too: a game over
  // is restarted and the run goes on. A stage that neither ends in a win nor in a game over is
  // stuck, and fails the run; so does a soak that mostly loses (it would test the restart alone).
  const int stuck = stages - won - lost;
  if (stuck > 0 || lost * 10 > stages) {
    std::fprintf(stderr, "didozi-soak: %d of %d stages stuck, %d lost (at most a tenth may be lost)\n", stuck, stages, lost);
    code = 1;
  }
  if (storedStage != won || wrongStage > 0 || wrongGold > 0) {
    std::fprintf(stderr,
                 "didozi-soak: the store holds stage %d after %d stages won; %d stages moved the stage wrongly, %d "
                 "stored other gold than their peak paid\n",
                 storedStage, won, wrongStage, wrongGold);
    code = 1;
  }
  return code;
}
