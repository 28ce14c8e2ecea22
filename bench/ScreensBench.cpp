// The game screen's UI per frame, headless: layout and geometry of every canvas of the game
// scene with all of its panels built (the options menu open, the HUD running), plus the event
// system's pass over them.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderPipeline.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRenderer.h"
#include "game/GameManager.h"
#include "roles/GameState.h"

namespace {

using Tavo::HyperCasualGame::GameManager;
using Tavo::HyperCasualGame::GameState;

void BM_GameCanvasFrame(benchmark::State& state) {
  engine::testing::Harness h;
  engine::PlayerPrefs::Open(":memory:");
  engine::Assets::SetContentRoot(std::string(DIDOZI_SOURCE_DIR) + "/content");
  engine::SceneManager::SetBuildScenes({"scenes/Game.scene.json"});
  engine::SceneManager::LoadSceneNow(0);
  h.StepUntil([] { return GameManager::sSingleton() && GameManager::sSingleton()->GameState() == GameState::StageStart; }, 300);
  // Every panel on at once: more than the game ever shows together.
  engine::Scene& scene = engine::SceneManager::GetActiveScene();
  for (const char* panel : {"UI/GuidePanel", "UI/GoalPanel", "UI/ResultPanel", "UI/GameOverPanel", "UI/DebugPanel",
                            "UI/OptionPanel/Background"})
    if (engine::GameObject* go = scene.Find(panel)) go->SetActive(true);
  h.Tap(965, 115);  // the options menu opens
  h.Step(40);
  engine::QuadBatch batch;
  std::size_t quads = 0;
  for (auto _ : state) {
    engine::EventSystem::current()->BeginFrame();
    engine::UIRenderer::Instance().BuildOverlay(batch);
    quads = batch.indices.size() / 6;
    benchmark::DoNotOptimize(batch.vertices.data());
  }
  state.counters["quads"] = static_cast<double>(quads);
  state.counters["draws"] = static_cast<double>(batch.commands.size());
  engine::Assets::Clear();
  engine::SceneManager::ClearBuildScenes();
  engine::PlayerPrefs::Close();
}

}  // namespace

BENCHMARK(BM_GameCanvasFrame)->Unit(benchmark::kMicrosecond);
