/*
 * Checks the play state, particle count and drawn pixels of a particle system as the harness steps
 * time. Without a window only the play state moves on and no particles are simulated; with an
 * offscreen window and a camera the same steps emit, move and draw them. So the tests that look at
 * particles or pixels open the window before they step.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/testing/Harness.h"
#include "engine/tests/render/OffscreenWindow.h"

namespace {

using namespace engine;
namespace et = engine::testing;

// The object is inactive while the component is added and its fields are set, so it first becomes
// active with these values in place. It emits for 1 second and a particle lives 0.5, so the last
// one is gone by 1.5 seconds.
ParticleSystem& Confetti(et::Harness& h, bool looping) {
  GameObject& go = h.Create("Confetti");
  go.SetActive(false);
  auto& ps = go.AddComponent<ParticleSystem>();
  ps.looping = looping;
  ps.duration = 1.0f;
  ps.startLifetime = 0.5f;
  ps.rateOverTime = 100;
  ps.burstCount = 20;
  ps.playOnAwake = false;
  go.SetActive(true);
  return ps;
}

TEST(ParticleSystem, PlayStateFollowsGameTimeEvenHeadless) {
  et::Harness h;
  h.NewScene();
  ParticleSystem& once = Confetti(h, false);
  EXPECT_FALSE(once.isPlaying());
  once.Play();
  EXPECT_TRUE(once.isPlaying());
  h.StepSeconds(1.0);
  EXPECT_TRUE(once.isPlaying());  // the last particles still live
  // This brings the time to 1.6 seconds, past the 1.5 at which the last particle would have died.
  h.StepSeconds(0.6);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_EQ(once.particleCount(), 0);  // nothing was simulated without a renderer

  ParticleSystem& loop = Confetti(h, true);
  loop.Play();
  h.StepSeconds(3.0);
  EXPECT_TRUE(loop.isPlaying());
  loop.Stop();
  EXPECT_FALSE(loop.isPlaying());
  loop.Play();
  EXPECT_TRUE(loop.isPlaying());
}

TEST(ParticleSystem, SimulatesEmitsAndDrawsWhenRendered) {
  et::Harness h;
  h.NewScene();
  auto window = et::OpenOffscreenWindow(270, 480, 0);
  ASSERT_OFFSCREEN_WINDOW(window, h);
  GameObject& cam = h.Create("Camera");
  cam.transform().SetPosition({0, 0, -10});
  cam.AddComponent<Camera>();
  ParticleSystem& ps = Confetti(h, false);
  ps.gravityModifier = 1.0f;
  ps.startColor = Color(1, 0.2f, 0.2f);
  ps.Play();
  h.Step();
  // The burst plus the first frame's share of the rate.
  EXPECT_EQ(ps.particleCount(), 20 + 1);
  // The 0.5 second lifetime is not yet over, so none have died. A quarter second at 100 per second
  // adds about 25 to the 21 already there, within the limit of 47.
  h.StepSeconds(0.25);
  int mid = ps.particleCount();
  EXPECT_GT(mid, 35);
  EXPECT_LE(mid, 20 + 27);
  const int before = RenderPipeline::Current().stats().drawCalls;
  EXPECT_GE(before, 2);  // sky and the particles
  // Gravity pulls them down over time.
  float y = 0;
  // The mean is checked, not each particle, so single ones may still rise faster than 5.
  for (auto& p : ps.particles()) y += p.velocity.y;
  EXPECT_LT(y / ps.particleCount(), 5.0f);
  // Stopping with clear removes them; without, they live out their time.
  ps.Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps.particleCount(), 0);
  ps.Play();
  h.Step(3);
  ps.Stop();
  int left = ps.particleCount();
  EXPECT_GT(left, 0);
  // Longer than the 0.5 second lifetime, so the count reaches zero only if Stop() also ended the
  // emission.
  h.StepSeconds(0.6);
  EXPECT_EQ(ps.particleCount(), 0);
}

// The default particle material's texture is the built-in sprite sheet; a particle still draws
// only its own sprite (the soft dot) from it, so the corners of its square stay clear.
TEST(ParticleSystem, AParticleDrawsItsSpriteNotTheWholeSheet) {
  et::Harness h;
  h.NewScene();
  auto window = et::OpenOffscreenWindow(270, 480, 0);
  ASSERT_OFFSCREEN_WINDOW(window, h);
  GameObject& camObj = h.Create("Camera");
  camObj.transform().SetPosition({0, 0, -10});
  auto& cam = camObj.AddComponent<Camera>();
  cam.SetClearFlags(CameraClearFlags::SolidColor);
  cam.SetBackgroundColor(Color(0, 0, 0));
  GameObject& go = h.Create("Dot");
  go.SetActive(false);
  auto& ps = go.AddComponent<ParticleSystem>();
  ps.looping = false;
  ps.playOnAwake = false;
  ps.startLifetime = 10;
  // With no speed and no radius the single particle stays at the emitter, the origin, where the
  // pixels are sampled below.
  ps.startSpeed = 0;
  ps.startSize = 4;
  ps.rateOverTime = 0;
  ps.burstCount = 1;
  ps.shapeRadius = 0;
  go.SetActive(true);
  ps.Play();
  h.Step(2);
  ASSERT_EQ(ps.particleCount(), 1);
  const std::string path = et::BesideExecutable("particle_sprite.png");
  ASSERT_TRUE(window->SaveScreenshot(path));
  et::PngImage img;
  ASSERT_TRUE(img.Load(path));
  const Vector3 c = cam.WorldToScreenPoint({0, 0, 0});
  // Half the particle's size of 4 is 2 units, measured here in screen pixels.
  const float half = c.y - cam.WorldToScreenPoint({0, -2, 0}).y;
  ASSERT_GT(half, 20.0f);
  EXPECT_GT(img.At(c.x, c.y).r, 150) << "the dot's bright middle";
  for (float sx : {-0.85f, 0.85f})
    for (float sy : {-0.85f, 0.85f}) {
      // At 0.85 of the half size both ways, the sample lies about 1.2 half sizes from the centre:
      // inside the square, but outside a round dot that fills it.
      auto p = img.At(c.x + sx * half, c.y + sy * half);
      EXPECT_LT(p.r + p.g + p.b, 30) << "corner " << sx << "," << sy << ": " << p.r << "," << p.g << "," << p.b;
    }
}

}  // namespace
