/*
 * Plays pause lines from a JSON script through the harness, then checks the app's paused state and
 * the frame at which a behaviour hears each change.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/reflect/JsonError.h"
#include "engine/testing/Harness.h"

namespace {

class PauseProbe : public engine::MonoBehaviour {
 public:
  std::vector<std::pair<long, bool>> heard;  // (frame, paused)

 protected:
  void OnApplicationPause(bool paused) override { heard.emplace_back(engine::Time::frameCount(), paused); }
};

TEST(ScriptedInput, PauseLinesSendTheAppToTheBackgroundAndBack) {
  engine::testing::Harness h;
  h.NewScene();
  auto& probe = h.Create("Probe").AddComponent<PauseProbe>();
  auto events = engine::ScriptedInput::Parse(
      "{\"t\":0.05,\"pause\":true}\n{\"t\":0.1,\"pause\":false}\n"
      // Both in one frame: the behaviours hear both, in order.
      "{\"t\":0.2,\"pause\":true}\n{\"t\":0.2,\"pause\":false}\n",
      "life");
  h.runtime().GetSubsystem<engine::ScriptedInput>().Add(events);
  // At 60 frames a second, 0.05 s falls on frame 3, so the first pause has just been applied.
  h.Step(3);
  EXPECT_TRUE(engine::Application::isPaused());
  // Frames and script time keep advancing while the app is paused; otherwise the resume line at
  // frame 6 would never be reached.
  h.Step(20);
  EXPECT_FALSE(engine::Application::isPaused());
  const std::vector<std::pair<long, bool>> want{{3, true}, {6, false}, {12, true}, {12, false}};
  EXPECT_EQ(probe.heard, want);

  // A number or a string is refused, not converted to a boolean.
  for (const char* bad : {"{\"t\":1,\"pause\":1}", "{\"t\":1,\"pause\":\"yes\"}"})
    EXPECT_THROW(engine::ScriptedInput::Parse(bad, "life"), engine::JsonError) << bad;
}

}  // namespace
