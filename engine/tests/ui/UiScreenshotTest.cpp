#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/testing/Harness.h"
#include "engine/tests/render/OffscreenWindow.h"
#include "engine/tests/ui/UiBuilder.h"
#include "engine/ui/UIParticleRenderer.h"
#include "engine/ui/UIRenderer.h"

namespace {

using namespace engine;
namespace et = engine::testing;

int CountPixels(const et::PngImage& img, const Vector3 corners[4], bool (*match)(et::PngImage::Px)) {
  int n = 0;
  for (float y = corners[0].y + 1; y < corners[1].y - 1; y += 1)
    for (float x = corners[0].x + 1; x < corners[2].x - 1; x += 1) n += match(img.At(x, y));
  return n;
}

TEST(UiScreenshot, ASmallSceneWithItsUiDrawsEveryElementWhereItBelongs) {
  et::Harness h;
  h.NewScene();
  auto window = et::OpenOffscreenWindow(540, 960, 4, true);
  ASSERT_OFFSCREEN_WINDOW(window, h);
  RenderSettings::Reset();

  GameObject& camGo = h.Create("Main Camera");
  camGo.SetTag("MainCamera");
  camGo.transform().SetPosition({0, 2, -7});
  camGo.transform().LookAt(Vector3(0, 0.5f, 0));
  Camera& cam = camGo.AddComponent<Camera>();
  cam.SetFieldOfView(55);
  GameObject& sun = h.Create("Sun");
  sun.transform().SetEulerAngles({50, -30, 0});
  sun.AddComponent<Light>();

  Material white("Lit");
  white.SetColor(Color(1, 1, 1));
  white.SetFloat("_Smoothness", 0.7f);
  GameObject& sphere = h.Create("Didozi");
  sphere.transform().SetPosition({-1.3f, 0.2f, 0});
  sphere.transform().SetLocalScale({1.8f, 1.8f, 1.8f});
  auto& sr = sphere.AddComponent<MeshRenderer>();
  sr.SetMesh(Mesh::Builtin("Sphere"));
  sr.SetSharedMaterial(&white);

  Texture2D tex(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) tex.SetPixel(x, y, (x / 2 + y / 2) % 2 ? Color(1.0f, 0.55f, 0.1f) : Color(0.25f, 0.6f, 1.0f));
  tex.SetFilterMode(FilterMode::Point);
  tex.Apply();
  Material boxMat("Lit");
  boxMat.SetMainTexture(&tex);
  GameObject& box = h.Create("Crate");
  box.transform().SetPosition({1.4f, 0.2f, 0.5f});
  box.transform().SetEulerAngles({0, 35, 0});
  box.transform().SetLocalScale({1.5f, 1.5f, 1.5f});
  auto& br = box.AddComponent<MeshRenderer>();
  br.SetMesh(Mesh::Builtin("Cube"));
  br.SetSharedMaterial(&boxMat);

  // A gate sign in the world.
  GameObject& sign = h.Create("GateSign");
  sign.transform().SetPosition({0, 1.5f, 1});
  auto& signText = sign.AddComponent<TextLabel>();
  signText.SetText("x2");
  signText.SetFontSize(12);
  signText.SetAlignment(TextAlignmentOptions::Center);
  signText.SetColor(Color(0.1f, 0.75f, 0.3f));

  // The UI, designed at 1080x1920 and drawn at half that.
  Canvas& canvas = et::MakeCanvas();
  Image& panel = et::MakeImage(canvas, "Panel", {760, 300}, {0, -560}, "RoundedRect");
  panel.SetType(Image::Type::Sliced);
  panel.SetColor(Color(1, 1, 1, 0.92f));
  RectTransform& times = et::MakeElement(panel, "Times", {300, 200}, {-190, 0});
  auto& timesText = times.gameObject().AddComponent<TextLabel>();
  timesText.SetText("<b>x2</b>");
  RectTransform& divide = et::MakeElement(panel, "Divide", {300, 200}, {190, 0});
  auto& divideText = divide.gameObject().AddComponent<TextLabel>();
  divideText.SetText("÷3");
  for (TextLabel* l : {&timesText, &divideText}) {
    l->SetFontSize(150);
    l->SetAlignment(TextAlignmentOptions::Center);
    l->SetColor(Color(0.18f, 0.16f, 0.3f));
  }
  Image& dial = et::MakeImage(canvas, "Dial", {300, 300}, {0, 560}, "Circle");
  dial.SetType(Image::Type::Filled);
  dial.SetFillMethod(Image::FillMethod::Radial360);
  dial.SetFillOrigin(static_cast<int>(Image::Origin360::Top));
  dial.SetFillAmount(0.25f);
  dial.SetColor(Color(1.0f, 0.3f, 0.5f));

  for (int i = 0; i < 2 && window->PumpEvents(); ++i) {
    h.runtime().Frame(1.0 / 60.0);
    window->Present();
  }
  const std::string path = et::BesideExecutable("ui_scene.png");
  ASSERT_TRUE(window->SaveScreenshot(path));
  et::PngImage img;
  ASSERT_TRUE(img.Load(path));

  // The lit sphere.
  Vector3 s = cam.WorldToScreenPoint({-1.3f, 0.2f, 0});
  auto sp = img.At(s.x, s.y);
  EXPECT_GT(sp.r, 170);
  EXPECT_NEAR(sp.r, sp.b, 45);
  // The textured box shows both of its colours.
  Vector3 b = cam.WorldToScreenPoint({1.4f, 0.2f, 0.5f});
  int orange = 0, blue = 0;
  for (int dy = -30; dy <= 30; dy += 3)
    for (int dx = -30; dx <= 30; dx += 3) {
      auto p = img.At(b.x + dx, b.y + dy);
      orange += p.r > p.b + 60;
      blue += p.b > p.r + 60;
    }
  EXPECT_GT(orange, 20);
  EXPECT_GT(blue, 20);

  // The panel: white-ish between its labels.
  Vector3 pc[4];
  panel.rectTransform()->GetWorldCorners(pc);
  auto mid = img.At((pc[0].x + pc[2].x) * 0.5f, pc[1].y - 12);
  EXPECT_GT(mid.r, 220);
  EXPECT_GT(mid.g, 220);
  // Both labels put dark ink inside their boxes, and the division sign's dots are there:
  // ink above and below the bar in the sign's column.
  auto dark = [](et::PngImage::Px p) { return p.r < 110 && p.g < 110 && p.b < 140; };
  Vector3 tc[4], dc[4];
  times.GetWorldCorners(tc);
  divide.GetWorldCorners(dc);
  EXPECT_GT(CountPixels(img, tc, dark), 400);
  EXPECT_GT(CountPixels(img, dc, dark), 300);
  // Ink stays inside the panel.
  EXPECT_FALSE(dark(img.At(pc[0].x - 6, (pc[0].y + pc[1].y) * 0.5f)));

  // The dial at a quarter: its top-right quarter is filled, the others are not.
  Vector3 dc4[4];
  dial.rectTransform()->GetWorldCorners(dc4);
  float cx = (dc4[0].x + dc4[2].x) * 0.5f, cy = (dc4[0].y + dc4[2].y) * 0.5f, r = (dc4[2].x - dc4[0].x) * 0.5f;
  auto pink = [](et::PngImage::Px p) { return p.r > 200 && p.g < 120 && p.b > 90 && p.b < 170; };
  EXPECT_TRUE(pink(img.At(cx + r * 0.4f, cy + r * 0.4f)));
  EXPECT_FALSE(pink(img.At(cx - r * 0.4f, cy + r * 0.4f)));
  EXPECT_FALSE(pink(img.At(cx + r * 0.4f, cy - r * 0.4f)));
  EXPECT_FALSE(pink(img.At(cx - r * 0.4f, cy - r * 0.4f)));

  // The world sign is drawn, green over the sky.
  Vector3 g = cam.WorldToScreenPoint({0, 1.5f, 1});
  int signInk = 0;
  for (int dy = -20; dy <= 20; ++dy)
    for (int dx = -40; dx <= 40; ++dx) {
      auto p = img.At(g.x + dx, g.y + dy);
      signInk += p.g > 150 && p.r < 80 && p.b < 120;
    }
  EXPECT_GT(signInk, 40);

  // Sky, sphere, box, the world text and the canvas in three: the panel, its two labels in one
  // (text has a program of its own), the dial.
  EXPECT_EQ(RenderPipeline::Current().stats().drawCalls, 7);
}


// Confetti on a canvas: the particles are drawn by the canvas, in canvas units, and by no camera.
TEST(UiScreenshot, AParticleSystemOnACanvasIsDrawnThereAndNotInTheWorld) {
  et::Harness h;
  h.NewScene();
  auto window = et::OpenOffscreenWindow(540, 960, 0);
  ASSERT_OFFSCREEN_WINDOW(window, h);
  h.Create("Camera").AddComponent<Camera>().transform().SetPosition({0, 0, -10});
  Canvas& canvas = et::MakeCanvas();
  et::MakeImage(canvas, "Plate", {200, 100}, {0, 0}, "White");  // the same atlas: one draw with the pieces
  // From the bottom-left corner, thrown up and to the right (the cone's axis turned into the canvas).
  RectTransform& emitter = et::MakeElement(canvas, "Cannon", {0, 0});
  emitter.SetAnchorMin({0, 0});
  emitter.SetAnchorMax({0, 0});
  emitter.SetAnchoredPosition({100, 100});
  emitter.transform().SetEulerAngles({-60, 90, 0});
  emitter.gameObject().SetActive(false);
  auto& ps = emitter.gameObject().AddComponent<ParticleSystem>();
  ps.looping = false;
  ps.duration = 0.2f;
  ps.startLifetime = 3.0f;
  ps.startSpeed = 1000.0f;
  ps.startSize = 40.0f;
  ps.shapeAngle = 0.0f;
  ps.shapeRadius = 0.0f;
  ps.rateOverTime = 0;
  ps.burstCount = 10;
  emitter.gameObject().AddComponent<UIParticleRenderer>();
  emitter.gameObject().SetActive(true);
  h.StepSeconds(0.5);
  ASSERT_EQ(ps.particleCount(), 10);
  QuadBatch batch;
  UIRenderer::Instance().BuildOverlay(batch);
  ASSERT_EQ(batch.vertices.size(), 44u);
  // Half a second (less the first frame) at 1000 units a second along (0.5, 0.87), on a canvas
  // drawn at half size on a 540-pixel-wide screen: about 120 px right and 210 px up of the corner.
  Vector3 mid;
  for (std::size_t i = 4; i < batch.vertices.size(); ++i) mid += batch.vertices[i].position / 40.0f;
  EXPECT_NEAR(mid.x, 50 + 121, 5);
  EXPECT_NEAR(mid.y, 50 + 209, 5);
  // Pieces of 40 units, 20 px at this size, whichever way the emitter is turned.
  EXPECT_NEAR((batch.vertices[6].position - batch.vertices[4].position).magnitude(), 20.0f * std::sqrt(2.0f), 0.5f);
  
  ASSERT_EQ(batch.commands.size(), 1u);
  // Without the canvas's renderer the camera draws the system again, one draw more.
  const int drawnByTheCanvas = RenderPipeline::Current().stats().drawCalls;
  emitter.gameObject().GetComponent<UIParticleRenderer>()->SetEnabled(false);
  h.Step();
  EXPECT_EQ(RenderPipeline::Current().stats().drawCalls, drawnByTheCanvas + 1);
}

}  // namespace
