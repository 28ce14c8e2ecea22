#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "character/PlayerController.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/platform/sdl/Window.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/GameManager.h"

namespace {

using namespace engine;

// Only the parent's transform is used, so any component will do: a Canvas takes top-level
// elements, an Image takes nested ones.
RectTransform& Element(Component& parent, const char* name, Vector2 size, Vector2 pos) {
  GameObject& go = GameObject::Create(name, parent.transform());
  auto& rt = go.AddComponent<RectTransform>();
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(pos);
  return rt;
}

Image& Img(Component& parent, const char* name, Vector2 size, Vector2 pos, const char* sprite, Color c) {
  auto& img = Element(parent, name, size, pos).gameObject().AddComponent<Image>();
  img.SetSprite(Sprite::Find(sprite));
  img.SetColor(c);
  return img;
}

// The dark colour is a default; a caller overrides it through the returned reference, as
// CollectLabel does with white.
TextLabel& Label(Component& parent, const char* name, Vector2 size, Vector2 pos, const char* text, float fontSize) {
  auto& l = Element(parent, name, size, pos).gameObject().AddComponent<TextLabel>();
  l.SetText(text);
  l.SetFontSize(fontSize);
  l.SetAlignment(TextAlignmentOptions::Center);
  l.SetColor(Color(0.15f, 0.15f, 0.25f));
  return l;
}

// A hidden window of the offscreen driver (llvmpipe), no vsync; null, with the benchmark
// skipped, where the driver gives no GL ES context.
std::unique_ptr<Window> OpenOffscreen(benchmark::State& state, int width, int height) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions o;
  o.width = width;
  o.height = height;
  o.hidden = true;
  o.vsync = false;
  auto window = Window::Open(o);
  if (!window) state.SkipWithError("no GL ES context from the offscreen driver");
  return window;
}

// A stage at its busiest: the swarm of 501 didozi, 60 props and the in-stage UI, one frame
// drawn offscreen under llvmpipe, at the phone's 540x960 or at a full 1080x1920.
void RenderFrame501(benchmark::State& state, int width, int height) {
  testing::Harness h;
  h.NewScene();
  auto window = OpenOffscreen(state, width, height);
  if (!window) return;

  GameObject& camGo = h.Create("Main Camera");
  camGo.transform().SetPosition({0, 6, -9});
  camGo.transform().LookAt(Vector3(0, 0, 4));
  camGo.AddComponent<Camera>().SetFieldOfView(62);
  GameObject& sun = h.Create("Sun");
  sun.transform().SetEulerAngles({50, -30, 0});
  sun.AddComponent<Light>();

  Material candy("Lit"), props[3] = {Material("Lit"), Material("Lit"), Material("Unlit")};
  candy.SetColor(Color::white);
  props[0].SetColor(Color(0.3f, 0.7f, 1.0f));
  props[1].SetColor(Color(1.0f, 0.6f, 0.2f));
  props[2].SetColor(Color(0.5f, 0.9f, 0.5f));
  // The swarm: minions in a ball, some tinted by a colour-only property block.
  for (int i = 0; i < 501; ++i) {
    GameObject& m = h.Create("Minion");
    float a = i * 2.399963f, y = 1.0f - 2.0f * (i + 0.5f) / 501.0f, r = std::sqrt(1 - y * y);
    float d = 2.2f * std::cbrt((i % 97 + 1) / 97.0f);
    m.transform().SetPosition({std::cos(a) * r * d, 1.5f + y * d, 4 + std::sin(a) * r * d});
    m.transform().SetLocalScale({0.35f, 0.35f, 0.35f});
    auto& mr = m.AddComponent<MeshRenderer>();
    mr.SetMesh(Mesh::Builtin("Sphere"));
    mr.SetSharedMaterial(&candy);
    if (i % 5 == 0) {
      MaterialPropertyBlock b;
      b.SetColor("_BaseColor", Color(1.0f, 0.85f, 0.9f));
      mr.SetPropertyBlock(b);
    }
  }
  // Props along the road.
  const char* meshes[] = {"Cube", "Cylinder", "Capsule", "Plane"};
  for (int i = 0; i < 60; ++i) {
    GameObject& p = h.Create("Prop");
    p.transform().SetPosition({(i % 2 ? 3.0f : -3.0f), 0.5f, 2.0f + i * 1.5f});
    p.transform().SetLocalScale(i % 4 == 3 ? Vector3(0.3f, 1, 0.3f) : Vector3(1, 1, 1));
    auto& mr = p.AddComponent<MeshRenderer>();
    mr.SetMesh(Mesh::Builtin(meshes[i % 4]));
    mr.SetSharedMaterial(&props[i % 4 % 3]);  // each kind of prop has its material
  }

  // The in-stage UI: progress bar, gold counter, option buttons, emoji, a result panel with
  // a roulette dial and labels.
  GameObject& canvasGo = h.Create("Canvas");
  canvasGo.AddComponent<RectTransform>();
  Canvas& canvas = canvasGo.AddComponent<Canvas>();
  canvasGo.AddComponent<CanvasScaler>();
  Img(canvas, "Bar", {700, 60}, {0, 860}, "Pill", Color(1, 1, 1, 0.8f)).SetType(Image::Type::Sliced);
  Img(canvas, "BarFill", {420, 44}, {-130, 860}, "Pill", Color(0.3f, 0.8f, 0.4f)).SetType(Image::Type::Sliced);
  Img(canvas, "PlayerIcon", {80, 80}, {80, 860}, "Circle", Color(1, 0.5f, 0.6f));
  Label(canvas, "Current", {100, 80}, {-420, 860}, "12", 50);
  Label(canvas, "Next", {100, 80}, {420, 860}, "13", 50);
  Img(canvas, "GoldBack", {300, 90}, {340, 760}, "Pill", Color(0, 0, 0, 0.35f)).SetType(Image::Type::Sliced);
  Img(canvas, "GoldIcon", {70, 70}, {230, 760}, "Coin", Color::white);
  Label(canvas, "Gold", {200, 80}, {370, 760}, "1 234 567", 44);
  for (int i = 0; i < 4; ++i) {
    Image& b = Img(canvas, "Option", {110, 110}, {-440, 760 - i * 130.0f}, "Circle", Color(1, 1, 1, 0.9f));
    b.gameObject().AddComponent<Button>();
    Img(b, "Icon", {60, 60}, {0, 0}, i % 2 ? "Gear" : "Heart", Color(0.4f, 0.4f, 0.5f));
  }
  Img(canvas, "Emoji", {160, 160}, {0, 560}, "Star", Color(1, 0.85f, 0.2f));
  Image& panel = Img(canvas, "Result", {900, 700}, {0, -420}, "RoundedRect", Color(1, 1, 1, 0.95f));
  panel.SetType(Image::Type::Sliced);
  Label(panel, "Title", {800, 120}, {0, 260}, "<b>Level Complete!</b>", 70);
  for (int i = 0; i < 5; ++i) {
    Image& sector = Img(panel, "Sector", {420, 420}, {0, 20}, "Circle",
                        Color::HSVToRGB(i / 5.0f, 0.5f, 1.0f));
    sector.SetType(Image::Type::Filled);
    sector.SetFillAmount(1.0f - i * 0.2f);
  }
  Image& collect = Img(panel, "Collect", {500, 130}, {0, -270}, "RoundedRect", Color(0.3f, 0.75f, 0.4f));
  collect.SetType(Image::Type::Sliced);
  collect.gameObject().AddComponent<Button>();
  Label(collect, "CollectLabel", {480, 120}, {0, 0}, "250 <sprite=0>", 64).SetColor(Color::white);

  h.Step(2);  // uploads and font atlas
  window->Finish();
  for (auto _ : state) {
    h.Step();
    window->Finish();
  }
  state.counters["draw_calls"] = RenderPipeline::Current().stats().drawCalls;
  state.counters["triangles"] = RenderPipeline::Current().stats().triangles;
  // Screen pixels finished per second.
  state.counters["fill"] = benchmark::Counter(static_cast<double>(width) * height * static_cast<double>(state.iterations()),
                                              benchmark::Counter::kIsRate);
}
void BM_RenderFrame501(benchmark::State& state) { RenderFrame501(state, 540, 960); }
BENCHMARK(BM_RenderFrame501)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
void BM_RenderFrame501Full(benchmark::State& state) { RenderFrame501(state, 1080, 1920); }
BENCHMARK(BM_RenderFrame501Full)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The game itself: the game scene from its file (its sky, the first stage's track and items,
// the in-stage UI) just after the start, the swarm at its cap running behind the character,
// every frame drawn offscreen at the width and height given.
void BM_GameFrame(benchmark::State& state) {
  using Tavo::HyperCasualGame::GameManager;
  using Tavo::HyperCasualGame::GameState;
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  testing::Harness h;
  PlayerPrefs::Open(":memory:");
  Assets::SetContentRoot(std::string(DIDOZI_SOURCE_DIR) + "/content");
  auto window = OpenOffscreen(state, width, height);
  if (!window) return;
  SceneManager::SetBuildScenes({"scenes/Game.scene.json"});
  SceneManager::LoadSceneNow(0);
  h.StepUntil([] { return GameManager::sSingleton() && GameManager::sSingleton()->GameState() == GameState::StageStart; }, 300);
  auto* player = GameManager::sSingleton() ? GameManager::sSingleton()->Player1() : nullptr;
  if (!player) {
    state.SkipWithError("the game scene did not reach its first stage");
    return;
  }
  h.Tap(width * 0.5f, height * 0.7f);
  h.StepUntil([player] { return player->DidoziCollected() == 1; }, 300);
  player->CollectCoin(500, Tavo::Helper::ArithmeticOperator::Addition);
  h.Step(10);  // the new minions in place, their meshes uploaded
  window->Finish();
  int frames = 0;
  for (auto _ : state) {
    if (++frames % 20 == 0) h.Tap(width * 0.5f, height * 0.7f);  // a steady rhythm keeps the character up
    else h.Step();
    window->Finish();
  }
  if (GameManager::sSingleton()->GameState() != GameState::Playing) state.SkipWithError("the stage did not stay in play");
  const RenderStats& stats = RenderPipeline::Current().stats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
  state.counters["minions"] = static_cast<double>(player->MinionList().size());
  state.counters["fill"] = benchmark::Counter(static_cast<double>(width) * height * static_cast<double>(state.iterations()),
                                              benchmark::Counter::kIsRate);
  SceneManager::ClearBuildScenes();
  Assets::Clear();
  PlayerPrefs::Close();
}
BENCHMARK(BM_GameFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->Iterations(120)->UseRealTime();

// Headless, the same objects with and without their presentation components: the frame must
// cost the same (no window, no GL; renderers, canvases and labels are data).
void HeadlessFrame(benchmark::State& state, bool presentation) {
  testing::Harness h;
  h.NewScene();
  Material candy("Lit");
  // 561 is the 501 minions plus 60 props of the drawn stage; the mesh choice below splits them the
  // same way.
  for (int i = 0; i < 561; ++i) {
    GameObject& m = h.Create("Minion");
    // A grid 20 wide, using integer division for the row: i = 45 lands at x = 5, z = 2.
    m.transform().SetPosition({static_cast<float>(i % 20), 0, static_cast<float>(i / 20)});
    if (presentation) {
      auto& mr = m.AddComponent<MeshRenderer>();
      mr.SetMesh(Mesh::Builtin(i < 501 ? "Sphere" : "Cube"));
      mr.SetSharedMaterial(&candy);
    }
  }
  GameObject& canvasGo = h.Create("Canvas");
  canvasGo.AddComponent<RectTransform>();
  if (presentation) {
    Canvas& canvas = canvasGo.AddComponent<Canvas>();
    canvasGo.AddComponent<CanvasScaler>();
    // Img and Label each create a GameObject, so this branch adds 60 objects as well as their
    // components.
    for (int i = 0; i < 30; ++i) {
      Img(canvas, "Icon", {80, 80}, {i * 10.0f, 0}, "Circle", Color::white);
      Label(canvas, "Label", {200, 80}, {0, i * 10.0f}, "1 234", 40);
    }
  }
  h.Step(2);
  for (auto _ : state) h.Step();
}
void BM_HeadlessFrame561Bare(benchmark::State& state) { HeadlessFrame(state, false); }
void BM_HeadlessFrame561WithPresentation(benchmark::State& state) { HeadlessFrame(state, true); }
BENCHMARK(BM_HeadlessFrame561Bare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessFrame561WithPresentation)->Unit(benchmark::kMicrosecond);

}  // namespace
