// One decision of the autoplayer, as it runs each frame: it looks at the game (the game manager,
// the character and its body, two rays down onto the track, the buttons on the result screen)
// and decides whether to tap. Timed in the game scene with the full swarm in play, and on the
// result screen, where it looks for the way on among the buttons.
#include <benchmark/benchmark.h>

#include <string>

#include "Autoplayer.h"
#include "character/PlayerController.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/GameManager.h"

namespace {

using Tavo::Helper::ArithmeticOperator;
using Tavo::HyperCasualGame::GameManager;
using Tavo::HyperCasualGame::GameState;

struct PlayingScene {
  engine::testing::Harness h;
  GameManager* gm = nullptr;

  PlayingScene() {
    engine::PlayerPrefs::Open(":memory:");
    engine::Assets::SetContentRoot(std::string(DIDOZI_SOURCE_DIR) + "/content");
    engine::SceneManager::SetBuildScenes({"scenes/Game.scene.json"});
    engine::SceneManager::LoadSceneNow(0);
    h.StepUntil([] { return GameManager::sSingleton() && GameManager::sSingleton()->GameState() == GameState::StageStart; }, 300);
    gm = GameManager::sSingleton();
    h.Tap(540, 1400);
    h.StepUntil([this] { return gm->GameState() == GameState::Playing; }, 300);
    gm->Player1()->CollectCoin(500, ArithmeticOperator::Addition);
    h.Step(30);
  }
  ~PlayingScene() {
    engine::Assets::Clear();
    engine::SceneManager::ClearBuildScenes();
    engine::PlayerPrefs::Close();
  }
};

void Decisions(benchmark::State& state, bool onResultScreen) {
  PlayingScene scene;
  if (onResultScreen) {
    scene.gm->ResultScreen(100);
    scene.h.Step(30);
  }
  didozi::Autoplayer autoplayer;
  autoplayer.BeginFrame();  // its first tap
  if (!onResultScreen) {
    // Half a second after that tap, on the way down: the frames where it looks at the track
    // below and ahead, the dearest decision. The clock stands still, so every one is the same.
    scene.h.StepSeconds(0.5);
    if (auto* body = scene.gm->Player1()->RgBody()) body->SetVelocity({0.0f, -1.0f, 6.0f});
  }
  for (auto _ : state) autoplayer.BeginFrame();
}

void BM_AutoplayerDecisionPlaying(benchmark::State& state) { Decisions(state, false); }
void BM_AutoplayerDecisionResultScreen(benchmark::State& state) { Decisions(state, true); }
BENCHMARK(BM_AutoplayerDecisionPlaying)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutoplayerDecisionResultScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
