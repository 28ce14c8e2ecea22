#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/platform/sdl/Window.h"
#include "engine/testing/Harness.h"
#include "engine/tests/render/OffscreenWindow.h"

namespace {

using namespace engine;
namespace et = engine::testing;

struct Scene3D {
  Camera* camera = nullptr;
  MeshRenderer* sphere = nullptr;
  MeshRenderer* box = nullptr;
  std::unique_ptr<Material> white, checker;
  std::unique_ptr<Texture2D> checkerTex;

  explicit Scene3D(et::Harness& h) {
    RenderSettings::Reset();
    GameObject& cam = h.Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 1.5f, -6});
    cam.transform().LookAt(Vector3(0, 0, 0));
    camera = &cam.AddComponent<Camera>();
    camera->SetFieldOfView(50);
    GameObject& sun = h.Create("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>();

    white = std::make_unique<Material>("Lit");
    white->SetColor(Color::white);
    GameObject& s = h.Create("Sphere");
    s.transform().SetPosition({-1.2f, 0, 0});
    s.transform().SetLocalScale({1.6f, 1.6f, 1.6f});
    sphere = &s.AddComponent<MeshRenderer>();
    sphere->SetMesh(Mesh::Builtin("Sphere"));
    sphere->SetSharedMaterial(white.get());

    checkerTex = std::make_unique<Texture2D>(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) checkerTex->SetPixel(x, y, (x + y) % 2 ? Color(0.9f, 0.1f, 0.1f) : Color(0.1f, 0.2f, 0.9f));
    checkerTex->SetFilterMode(FilterMode::Point);
    checkerTex->Apply();
    checker = std::make_unique<Material>("Unlit");
    checker->SetMainTexture(checkerTex.get());
    GameObject& b = h.Create("Box");
    b.transform().SetPosition({1.3f, 0, 0});
    b.transform().SetLocalScale({1.4f, 1.4f, 1.4f});
    b.transform().SetEulerAngles({0, 30, 0});
    box = &b.AddComponent<MeshRenderer>();
    box->SetMesh(Mesh::Builtin("Cube"));
    box->SetSharedMaterial(checker.get());
  }
};

// The app's loop in small: open, pump, frame, present, save the last frame.
TEST(OffscreenRender, TheAppLoopDrawsALitSphereATexturedBoxAndTheSky) {
  et::Harness h;
  h.NewScene();
  auto window = et::OpenOffscreenWindow(540, 960, 4, true);
  ASSERT_OFFSCREEN_WINDOW(window, h);
  Scene3D scene(h);
  for (int i = 0; i < 3 && window->PumpEvents(); ++i) {
    h.runtime().Frame(1.0 / 60.0);
    window->Present();
  }
  const std::string path = et::BesideExecutable("render_scene.png");
  ASSERT_TRUE(window->SaveScreenshot(path));
  et::PngImage img;
  ASSERT_TRUE(img.Load(path));
  EXPECT_EQ(img.width, 540);
  EXPECT_EQ(img.height, 960);

  // The sphere reads as a bright white candy, lit on the sun's side, never black in shade.
  Vector3 c = scene.camera->WorldToScreenPoint({-1.2f, 0, 0});
  auto centre = img.At(c.x, c.y);
  EXPECT_GT(centre.r, 180);
  EXPECT_NEAR(centre.r, centre.b, 40);
  Vector3 lit = scene.camera->WorldToScreenPoint({-1.2f - 0.45f, 0.45f, -0.3f});
  Vector3 shade = scene.camera->WorldToScreenPoint({-1.2f + 0.6f, -0.4f, -0.2f});
  EXPECT_GT(img.At(lit.x, lit.y).r, img.At(shade.x, shade.y).r);
  EXPECT_GT(img.At(shade.x, shade.y).r, 80);

  // The box shows its checker texture: red and blue squares, not a flat colour.
  Vector3 bc = scene.camera->WorldToScreenPoint({1.3f, 0, 0});
  int red = 0, blue = 0;
  for (int dy = -40; dy <= 40; dy += 4)
    for (int dx = -40; dx <= 40; dx += 4) {
      auto p = img.At(bc.x + dx, bc.y + dy);
      red += p.r > 150 && p.b < 100;
      blue += p.b > 150 && p.r < 100;
    }
  EXPECT_GT(red, 20);
  EXPECT_GT(blue, 20);

  // Sky at the top: the default gradient is a light blue.
  auto top = img.At(270, 940);
  EXPECT_GT(top.b, top.r);
  EXPECT_GT(top.b, 180);

  // Sky, one sphere, one box.
  EXPECT_EQ(RenderPipeline::Current().stats().drawCalls, 3);
}

TEST(OffscreenRender, RenderersSharingMeshAndMaterialDrawInOneInstancedCallEvenWithColourBlocks) {
  et::Harness h;
  h.NewScene();
  auto window = et::OpenOffscreenWindow(270, 480, 0);
  ASSERT_OFFSCREEN_WINDOW(window, h);
  Scene3D scene(h);
  scene.box->gameObject().SetActive(false);
  for (int i = 0; i < 99; ++i) {
    GameObject& go = h.Create("Minion");
    go.transform().SetPosition({(i % 10) * 0.3f - 1.5f, (i / 10) * 0.3f - 1.5f, 2});
    go.transform().SetLocalScale({0.25f, 0.25f, 0.25f});
    auto& r = go.AddComponent<MeshRenderer>();
    r.SetMesh(Mesh::Builtin("Sphere"));
    r.SetSharedMaterial(scene.white.get());
    if (i % 3 == 0) {
      MaterialPropertyBlock block;
      block.SetColor("_Color", Color(1, 0.5f, 0.5f));
      r.SetPropertyBlock(block);
    }
  }
  scene.sphere->gameObject().SetActive(false);
  h.Step();
  const RenderStats& s = RenderPipeline::Current().stats();
  EXPECT_EQ(s.renderersDrawn, 99);
  EXPECT_EQ(s.drawCalls, 2);  // sky + every minion in one
  EXPECT_EQ(s.instancedDraws, 1);

  // A block that overrides more than the main colour takes its renderer out of the batch.
  MaterialPropertyBlock glow;
  glow.SetColor("_EmissionColor", Color(0.2f, 0.2f, 0));
  GameObject::Find("Minion")->GetComponent<MeshRenderer>()->SetPropertyBlock(glow);
  h.Step();
  EXPECT_EQ(RenderPipeline::Current().stats().drawCalls, 3);
  EXPECT_EQ(RenderPipeline::Current().stats().renderersDrawn, 99);

  // Big on screen, the same mesh draws its fine version: a draw of its own.
  scene.sphere->gameObject().SetActive(true);
  h.Step();
  EXPECT_EQ(RenderPipeline::Current().stats().drawCalls, 4);
}

TEST(OffscreenRender, CulledLayersAndCamerasInDepthOrder) {
  et::Harness h;
  h.NewScene();
  auto window = et::OpenOffscreenWindow(270, 480, 0);
  ASSERT_OFFSCREEN_WINDOW(window, h);
  Scene3D scene(h);
  scene.box->gameObject().SetLayer(8);
  scene.camera->SetCullingMask(~(1 << 8));
  // A second camera drawn after the first, over the whole screen, with a solid clear.
  GameObject& overlay = h.Create("Overlay Camera");
  overlay.transform().SetPosition({0, 1.5f, -6});
  overlay.transform().LookAt(Vector3(0, 0, 0));
  auto& second = overlay.AddComponent<Camera>();
  second.SetDepth(1);
  second.SetClearFlags(CameraClearFlags::Depth);
  second.SetCullingMask(1 << 8);
  h.Step();
  const RenderStats& s = RenderPipeline::Current().stats();
  EXPECT_EQ(s.cameras, 2);
  EXPECT_EQ(s.renderersDrawn, 2);  // the sphere by the first, the box by the second
  const std::string path = et::BesideExecutable("render_layers.png");
  ASSERT_TRUE(window->SaveScreenshot(path));
  et::PngImage img;
  ASSERT_TRUE(img.Load(path));
  Vector3 bc = scene.camera->WorldToScreenPoint({1.3f, 0, 0});
  auto p = img.At(bc.x, bc.y);
  EXPECT_TRUE((p.r > 150 && p.b < 100) || (p.b > 150 && p.r < 100)) << p.r << "," << p.g << "," << p.b;
}

TEST(OffscreenRender, AMaterialSwitchedToFadeBlendsWithTheSkyAndVanishesAtZeroAlpha) {
  et::Harness h;
  h.NewScene();
  auto window = et::OpenOffscreenWindow(270, 480, 0);
  ASSERT_OFFSCREEN_WINDOW(window, h);
  Scene3D scene(h);
  scene.sphere->gameObject().SetActive(false);
  Material red("Unlit");
  red.SetColor(Color::red);
  scene.box->SetSharedMaterial(&red);
  Vector3 p = scene.camera->WorldToScreenPoint({1.3f, 0, 0});
  auto shot = [&](const char* name) {
    h.Step();
    const std::string path = et::BesideExecutable(name);
    EXPECT_TRUE(window->SaveScreenshot(path));
    et::PngImage img;
    EXPECT_TRUE(img.Load(path));
    return img.At(p.x, p.y);
  };
  auto opaque = shot("fade_opaque.png");
  EXPECT_GT(opaque.r, 240);
  EXPECT_LT(opaque.b, 15);

  Material& own = scene.box->material();
  own.SetRenderMode(RenderMode::Fade);
  own.SetColor(Color(1, 0, 0, 0.5f));
  auto half = shot("fade_half.png");
  EXPECT_GT(half.b, 80);   // the sky shows through
  EXPECT_GT(half.r, half.b);
  own.SetColor(Color(1, 0, 0, 0));
  auto gone = shot("fade_gone.png");
  EXPECT_GT(gone.b, gone.r);
  EXPECT_EQ(red.color(), Color::red);  // the shared material never changed
}

// A still view's sky is worked out, then kept and put back: its frames are the same to the bit.
// What changes its pixels (its colours, the direction of the view) has it worked out anew; the
// camera moving along does not.
TEST(OffscreenRender, AStillSkyIsKeptFrameToFrameAndDrawnAnewWhenItsLookChanges) {
  et::Harness h;
  h.NewScene();
  auto window = et::OpenOffscreenWindow(270, 480, 0);
  ASSERT_OFFSCREEN_WINDOW(window, h);
  Scene3D scene(h);
  Material sky("Skybox/Gradient");
  sky.SetColor("_TopColor", Color(0.2f, 0.45f, 0.95f));
  sky.SetColor("_HorizonColor", Color(0.85f, 0.92f, 1.0f));
  sky.SetFloat("_SunSize", 3.0f);
  sky.SetFloat("_SunAltitude", 10.0f);
  sky.SetFloat("_SunAzimuth", 60.0f);
  sky.SetFloat("_CloudCover", 0.3f);
  RenderSettings::SetSkybox(&sky);
  auto frame = [&] {
    h.Step();
    const std::string path = et::BesideExecutable("sky_kept.png");
    EXPECT_TRUE(window->SaveScreenshot(path));
    et::PngImage img;
    EXPECT_TRUE(img.Load(path));
    EXPECT_EQ(RenderPipeline::Current().stats().drawCalls, 3);  // the kept sky put back is its draw
    return img;
  };
  auto differing = [](const et::PngImage& a, const et::PngImage& b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); ++i) n += a.rgb[i] != b.rgb[i];
    return n;
  };
  // The first frame works the sky out behind the geometry, the second over all of the screen
  // and keeps it, the third puts the kept picture back behind the geometry.
  const et::PngImage first = frame(), second = frame(), third = frame();
  EXPECT_EQ(differing(first, second), 0u);
  EXPECT_EQ(differing(first, third), 0u);

  sky.SetColor("_TopColor", Color(0.95f, 0.3f, 0.2f));
  const et::PngImage red = frame();
  EXPECT_GT(red.At(5, 470).r, first.At(5, 470).r + 20);
  EXPECT_EQ(differing(red, frame()), 0u);
  EXPECT_EQ(differing(red, frame()), 0u);

  // Turned a little, the view shows another sky on every row, at once and from then on.
  scene.camera->transform().SetEulerAngles(scene.camera->transform().eulerAngles() + Vector3(-6, 0, 0));
  const et::PngImage turned = frame();
  int rowsMoved = 0;
  for (int y = 300; y < 480; y += 10) rowsMoved += red.At(5, y).r != turned.At(5, y).r || red.At(5, y).b != turned.At(5, y).b;
  EXPECT_GT(rowsMoved, 10);
  EXPECT_EQ(differing(turned, frame()), 0u);
  EXPECT_EQ(differing(turned, frame()), 0u);

  // Along its way the camera sees the same sky where nothing stands before it.
  scene.camera->transform().SetPosition(scene.camera->transform().position() + Vector3(0.4f, 0.2f, 0.5f));
  const et::PngImage moved = frame();
  EXPECT_EQ(moved.At(5, 470).r, turned.At(5, 470).r);
  EXPECT_EQ(moved.At(265, 470).b, turned.At(265, 470).b);

  // Opaque geometry that writes no depth is covered by a sky drawn after it: it stays so on
  // every frame, never shown by a sky laid down first.
  Material ghost("Unlit");
  ghost.SetColor(Color::red);
  ghost.SetFloat("_ZWrite", 0.0f);
  scene.box->SetSharedMaterial(&ghost);
  const Vector3 box = scene.camera->WorldToScreenPoint({1.3f, 0, 0});
  for (int i = 0; i < 3; ++i) {
    const auto p = frame().At(box.x, box.y);
    EXPECT_FALSE(p.r > 200 && p.g < 80) << "frame " << i << ": " << p.r << "," << p.g << "," << p.b;
  }
  RenderSettings::Reset();
}

}  // namespace

// An Android app sent to the background may lose its GL context with everything in it; the
// frame after the context is made again must be the frame before, every program, mesh and
// texture made anew in the new context. On Android SDL makes that context itself as the app
// returns: the window must take SDL's, not make one more.
TEST(OffscreenRender, AfterTheContextIsLostAndMadeAgainTheSameFrameIsDrawn) {
  et::Harness h;
  h.NewScene();
  auto window = et::OpenOffscreenWindow(270, 480, 0, true);
  ASSERT_OFFSCREEN_WINDOW(window, h);
  Scene3D scene(h);
  auto frame = [&](const char* name) {
    window->PumpEvents();
    h.runtime().Frame(0.0);  // the same scene, not a step further
    window->Present();
    const std::string path = et::BesideExecutable(name);
    EXPECT_TRUE(window->SaveScreenshot(path));
    et::PngImage img;
    EXPECT_TRUE(img.Load(path));
    return img;
  };
  const et::PngImage before = frame("context_before.png");
  auto expectSameFrame = [&](const et::PngImage& after) {
    ASSERT_EQ(after.width, before.width);
    ASSERT_EQ(after.height, before.height);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < before.rgb.size(); ++i) differing += before.rgb[i] != after.rgb[i];
    EXPECT_EQ(differing, 0u);
    // Not an empty frame twice: the box's texture and the lit sphere are on it.
    const auto box = after.At(270 * 0.72f, 480 * 0.5f), sphere = after.At(270 * 0.3f, 480 * 0.5f);
    EXPECT_TRUE(box.r > 150 || box.b > 150) << box.r << "," << box.g << "," << box.b;
    EXPECT_GT(sphere.r + sphere.g + sphere.b, 300);
  };

  // As SDL does on Android: a new context made current on the way back to the foreground.
  SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
  ASSERT_NE(sdlWindow, nullptr);
  SDL_GLContext sdlMade = SDL_GL_CreateContext(sdlWindow);
  ASSERT_NE(sdlMade, nullptr) << SDL_GetError();
  SDL_Event back{};
  back.type = SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&back);
  {
    SCOPED_TRACE("SDL's new context");
    expectSameFrame(frame("context_after_sdl.png"));
  }
  EXPECT_EQ(SDL_GL_GetCurrentContext(), sdlMade) << "the window made a second context";
  EXPECT_TRUE(h.log().Contains("GL context made again"));

  // Where nothing made a context on the way back, the window makes its own.
  ASSERT_TRUE(window->RecreateContext()) << et::JoinLog(h.log());
  EXPECT_NE(SDL_GL_GetCurrentContext(), sdlMade);
  {
    SCOPED_TRACE("the window's own new context");
    expectSameFrame(frame("context_after.png"));
  }
}
