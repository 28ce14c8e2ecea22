// The app's frame loop over a scripted backend.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Backend.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"

namespace {

// Replaces the window and the clock. A run can be ended at a chosen pump, either by reporting the
// window closed or by calling Quit from inside the pump; the default of -1 matches no pump, since
// counting starts at 1.
struct ScriptedBackend : engine::Backend {
  int pumps = 0, presents = 0;
  int closeAtPump = -1;   // PumpEvents reports the window closed at this call (1-based)
  int quitAtPump = -1;    // or asks the app to quit then
  // Mutable because Seconds is const yet moves the clock forward.
  mutable double clock = 100.0;
  bool Start() override { return true; }
  bool PumpEvents() override {
    ++pumps;
    if (pumps == quitAtPump) engine::Application::Quit();
    return pumps != closeAtPump;
  }
  void Present() override { ++presents; }
  double Seconds() const override { return clock += 0.05; }  // every reading 50 ms later
  std::string PreferencesFolder(const std::string&, const std::string&) const override { return {}; }
  bool SaveScreenshot(const std::string&) const override { return false; }
};

struct Outcome {
  int frames, presents, quits;
  double unscaledTime;
};

// The quitting event is static and the handler refers to a local counter, so it is unsubscribed
// before returning. The frame count and time are read while the harness still exists.
Outcome RunWith(ScriptedBackend& backend, engine::RunOptions options) {
  engine::testing::Harness h;
  h.NewScene();
  int quits = 0;
  auto token = engine::Application::quitting().Subscribe([&quits] { ++quits; });
  engine::Application::Run(h.runtime(), backend, options);
  engine::Application::quitting().Unsubscribe(token);
  return {engine::Time::frameCount(), backend.presents, quits, engine::Time::unscaledTime()};
}

TEST(ApplicationRun, FramesEndByCountCloseOrQuitAndQuitReachesTheAppOnce) {
  struct Case {
    const char* what;
    long frames;
    int closeAt, quitAt;
    int expectFrames;
    double expectTime;
  };
  // A close seen at pump 4 leaves 3 frames, because that pump gets no frame; a quit at pump 2
  // still finishes frame 2. With a frame count, time moves by the fixed 0.02 s; without one it
  // follows the backend's clock, 0.05 s a frame.
  const Case cases[] = {
      {"a frame count steps fixed frames", 3, -1, -1, 3, 3 * 0.02},
      {"closing the window ends a run without a count", -1, 4, -1, 3, 3 * 0.05},
      {"a quit asked for ends the run after its frame", -1, -1, 2, 2, 2 * 0.05},
      {"a quit within a frame count ends it early", 10, -1, 2, 2, 2 * 0.02},
  };
  for (const auto& c : cases) {
    ScriptedBackend backend;
    backend.closeAtPump = c.closeAt;
    backend.quitAtPump = c.quitAt;
    engine::RunOptions options;
    options.frames = c.frames;
    options.fixedFrameTime = 0.02;
    const Outcome o = RunWith(backend, options);
    EXPECT_EQ(o.frames, c.expectFrames) << c.what;
    EXPECT_EQ(o.presents, c.expectFrames) << c.what;
    EXPECT_NEAR(o.unscaledTime, c.expectTime, 1e-5) << c.what;
    EXPECT_EQ(o.quits, 1) << c.what;
  }
}

}  // namespace
