// didozi-soak: plays stage after stage headless, as a player would, and watches memory and the
// store. Each stage: taps on a steady rhythm until the result screen, then the collect button,
// and on through the coin flight to the next stage's load; a stage lost (or not finished in
// time) is restarted the way the restart button does. Built with the sanitizers (the asan
// preset) any error report stops the run.
//
//   didozi-soak [--stages N] [--prefs FILE] [--report FILE] [--max-growth PERCENT]
//
// Prints one line per stage and a summary; exits 1 when memory grew by more than the allowed
// share from the first measured stage to the last, or when the store's stage and gold did not
// grow with the stages won.
#include <malloc.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/allocator_interface.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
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
#include "ui/NormalButton_FlowOfCoins.h"

namespace {

using Tavo::HyperCasualGame::GameManager;
using Tavo::HyperCasualGame::GameState;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kTapEvery = 0.9;       // the rhythm that wins the first stages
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
};

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--stages") o.stages = std::atoi(value().c_str());
    else if (a == "--prefs") o.prefs = value();
    else if (a == "--report") o.report = value();
    else if (a == "--max-growth") o.maxGrowth = std::atof(value().c_str());
    else return false;
  }
  return o.stages > 0 && o.stages <= 100000;
}

class Player {
 public:
  explicit Player(engine::Runtime& rt) : rt_(rt) {
    loadToken_ = engine::SceneManager::sceneLoaded().Subscribe([this](engine::Scene&, engine::LoadSceneMode) { ++loads_; });
  }
  ~Player() { engine::SceneManager::sceneLoaded().Unsubscribe(loadToken_); }

  // Plays the stage that is loaded now; true when it was won and the next one has loaded.
  bool PlayOne() {
    const long loadsBefore = loads_;
    const double start = engine::Time::unscaledTime();
    double nextTap = start + 1.2;
    while (engine::Time::unscaledTime() - start < kStageLimit) {
      GameManager* gm = GameManager::sSingleton();
      const GameState state = gm ? gm->GameState() : GameState::TitleScreen;
      if (state == GameState::Result) return Collect(loadsBefore);
      if (state == GameState::GameOver) break;
      if (engine::Time::unscaledTime() >= nextTap && state <= GameState::Playing) {
        Tap();
        nextTap += kTapEvery;
      }
      rt_.Frame(kFrame);
    }
    // Lost or stuck: start the same stage again, as the restart button does.
    engine::SceneManager::LoadScene(0);
    rt_.Frame(kFrame);
    return false;
  }

 private:
  void Tap() {
    engine::ScriptedEvent e;
    e.kind = engine::ScriptedEvent::Tap;
    e.t = engine::Time::unscaledTime();
    e.position = {540, 1400};
    rt_.GetSubsystem<engine::ScriptedInput>().Add({e});
  }

  // The plain amount's button on the result screen, then the coin flight to the next stage.
  bool Collect(long loadsBefore) {
    for (int i = 0; i < 30; ++i) rt_.Frame(kFrame);
    auto* button = engine::GameObject::FindObjectOfType<Tavo::HyperCasualGame::UI::NormalButton_FlowOfCoins>();
    if (button) button->FlowOfCoinsEvent();
    const double start = engine::Time::unscaledTime();
    while (loads_ == loadsBefore && engine::Time::unscaledTime() - start < kNextLimit) rt_.Frame(kFrame);
    rt_.Frame(kFrame);
    if (loads_ != loadsBefore) return true;
    engine::SceneManager::LoadScene(0);
    rt_.Frame(kFrame);
    return false;
  }

  engine::Runtime& rt_;
  engine::EventToken loadToken_{};
  long loads_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) {
    std::fprintf(stderr, "usage: didozi-soak [--stages N] [--prefs FILE] [--report FILE] [--max-growth PERCENT]\n");
    return 2;
  }
  std::string prefs = o.prefs.empty() ? "/tmp/didozi-soak-" + std::to_string(::getpid()) + ".db" : o.prefs;
  if (o.prefs.empty())
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((prefs + suffix).c_str());
  engine::Log::SetConsole(false);
  if (!engine::PlayerPrefs::Open(prefs, engine::PlayerPrefs::OnDamage::Refuse)) {
    std::fprintf(stderr, "didozi-soak: %s: cannot be used as the store\n", prefs.c_str());
    return 2;
  }
  engine::Screen::SetSize(1080, 1920);
  engine::RuntimeOptions ro;
  ro.seed = 1;
  auto rt = std::make_unique<engine::Runtime>(ro);
  engine::SceneManager::SetBuildScenes(
      {"scenes/Game.scene.json", "scenes/StageSelect.scene.json", "scenes/RopeSelect.scene.json"});
  engine::SceneManager::LoadSceneNow(0);

  Player player(*rt);
  int won = 0;
  long firstRss = 0, firstHeap = 0, lastRss = 0, lastHeap = 0;
  const int warmUp = o.stages >= 10 ? 3 : 1;  // pools, templates and caches fill during the first stages
  std::FILE* report = o.report.empty() ? nullptr : std::fopen(o.report.c_str(), "w");
  for (int i = 1; i <= o.stages; ++i) {
    const bool stageWon = player.PlayOne();
    won += stageWon ? 1 : 0;
    lastRss = ResidentKb();
    lastHeap = HeapKb();
    if (i == warmUp) {
      firstRss = lastRss;
      firstHeap = lastHeap;
    }
    char line[256];
    std::snprintf(line, sizeof line, "stage %4d %s  store Stage %d Gold %d  rss %ld KB  heap %ld KB\n", i,
                  stageWon ? "won " : "lost", engine::PlayerPrefs::GetInt("Stage"), engine::PlayerPrefs::GetInt("Gold"),
                  lastRss, lastHeap);
    std::fputs(line, stdout);
    if (report) std::fputs(line, report);
  }
  const int storedStage = engine::PlayerPrefs::GetInt("Stage");
  const int storedGold = engine::PlayerPrefs::GetInt("Gold");
  const double rssGrowth = firstRss ? 100.0 * (lastRss - firstRss) / firstRss : 0;
  const double heapGrowth = firstHeap ? 100.0 * (lastHeap - firstHeap) / firstHeap : 0;
  char summary[512];
  std::snprintf(summary, sizeof summary,
                "%d stages, %d won; store Stage %d Gold %d; after stage %d: rss %ld KB heap %ld KB; at the end: rss %ld KB "
                "(%+.1f%%) heap %ld KB (%+.1f%%)\n",
                o.stages, won, storedStage, storedGold, warmUp, firstRss, firstHeap, lastRss, rssGrowth, lastHeap,
                heapGrowth);
  std::fputs(summary, stdout);
  if (report) {
    std::fputs(summary, report);
    std::fclose(report);
  }
  rt.reset();
  engine::Assets::Clear();
  engine::PlayerPrefs::Close();
  if (o.prefs.empty())
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((prefs + suffix).c_str());

  int code = 0;
  if (o.stages > warmUp && heapGrowth > o.maxGrowth) {
    std::fprintf(stderr, "didozi-soak: the heap grew %.1f%% (allowed %.1f%%)\n", heapGrowth, o.maxGrowth);
    code = 1;
  }
  // Every stage won moves the store's stage on by one and pays something.
  if (storedStage != won || (won > 0 && storedGold <= 0)) {
    std::fprintf(stderr, "didozi-soak: the store holds stage %d and gold %d after %d stages won\n", storedStage,
                 storedGold, won);
    code = 1;
  }
  return code;
}
