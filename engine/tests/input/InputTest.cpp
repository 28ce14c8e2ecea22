/*
 * Feeds pointer and key events to the static Input and checks what it reports after each frame
 * step. Events arrive either through the Queue calls or as JSON lines that ScriptedInput parses
 * and its runtime subsystem plays at their times. Other tests cover the recording of presses, the
 * flip from top-left to bottom-left pixels and the errors for bad scripts.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/reflect/JsonError.h"
#include "engine/testing/Harness.h"

namespace {
using engine::Input;

// A press and release queued between two frames are spread over two steps, so code that polls once
// a frame still sees the tap. The touch is still counted in the press frame and gone by the third
// step.
TEST(Input, DownAndUpQueuedTogetherAreSeenInTwoFrames) {
  engine::testing::Harness h;
  h.NewScene();
  Input::QueuePointerDown({10, 20});
  Input::QueuePointerUp({10, 20});
  h.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::touchCount(), 1);
  h.Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  h.Step();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::touchCount(), 0);
}

// A finger on the window is queued as the platform sees it; the record keeps each press and
// release at the frame that applied it (the release of a same-frame pair one frame later), and
// nothing before recording starts or a repeated press that changes nothing.
TEST(Input, RecordingKeepsEachPressAndReleaseAtTheFrameThatAppliedIt) {
  engine::testing::Harness h;
  h.NewScene();
  Input::QueuePointerDown({1, 2});
  h.Step();
  Input::QueuePointerUp({1, 2});
  h.Step();
  Input::SetRecording(true);
  Input::QueuePointerDown({10, 20});
  // The pointer is already down when this is applied, so it must add no entry; otherwise the
  // record would hold three.
  Input::QueuePointerDown({10, 20});
  Input::QueuePointerUp({30, 40});
  h.Step();
  // The press is applied by the step above and the release by the next one, so each time is read
  // straight after its own step.
  const double pressedAt = engine::Time::unscaledTime();
  h.Step();
  const double releasedAt = engine::Time::unscaledTime();
  h.Step(3);
  Input::SetRecording(false);
  const auto& r = Input::Recorded();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_TRUE(r[0].down);
  EXPECT_DOUBLE_EQ(r[0].t, pressedAt);
  EXPECT_FLOAT_EQ(r[0].position.x, 10);
  EXPECT_FALSE(r[1].down);
  EXPECT_DOUBLE_EQ(r[1].t, releasedAt);
  EXPECT_FLOAT_EQ(r[1].position.y, 40);
  EXPECT_FLOAT_EQ(r[1].screen.x, static_cast<float>(engine::Screen::width()));
}

TEST(Input, TopLeftReferencePixelsMapToBottomLeftScreenPixels) {
  engine::testing::Harness h;
  engine::Screen::SetSize(540, 960);
  // The scale is 540 / 1080 = 0.5, so x becomes 270; y = 1920 is the bottom edge of the reference
  // and flips to 0.
  auto p = Input::FromTopLeft({540, 1920}, 1080, 1920);
  EXPECT_FLOAT_EQ(p.x, 270);
  EXPECT_FLOAT_EQ(p.y, 0);
  // The screen size is static state, and the scripted tap test expects a height of 1920.
  engine::Screen::SetSize(1080, 1920);
}

TEST(ScriptedInput, TapsPressAtTheirFrameAndReleaseOneFrameLater) {
  engine::testing::Harness h;
  h.NewScene();
  auto events = engine::ScriptedInput::Parse(
      "{\"t\":0.05,\"tap\":[540,1200]}\n\n{\"t\":0.1,\"key\":\"UpArrow\"}\n{\"t\":0.2,\"down\":[0,0]}\n", "taps");
  // The blank line in the script is skipped, so four lines give three events.
  ASSERT_EQ(events.size(), 3u);
  h.runtime().GetSubsystem<engine::ScriptedInput>().Add(events);
  int downFrame = -1, upFrame = -1, keyFrame = -1, holdFrame = -1;
  for (int f = 1; f <= 20; ++f) {
    h.Step();
    if (Input::GetMouseButtonDown(0) && downFrame < 0) downFrame = f;
    if (Input::GetMouseButtonUp(0) && upFrame < 0) upFrame = f;
    if (Input::GetKeyDown(engine::KeyCode::UpArrow)) keyFrame = f;
    // Looking only past the first release picks out the second press, the one from the "down" line
    // at 0.2 s, which is frame 12.
    if (f > upFrame && upFrame > 0 && Input::GetMouseButtonDown(0)) holdFrame = f;
  }
  EXPECT_EQ(downFrame, 3);  // frame k is at k/60 s
  EXPECT_EQ(upFrame, 4);
  EXPECT_EQ(keyFrame, 6);
  EXPECT_EQ(holdFrame, 12);
  // The top-left corner of the script is the top of the screen.
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 0);
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 1920);
}

TEST(ScriptedInput, MalformedLinesNameTheLine) {
  const char* bad[] = {"{\"t\":1,\"tap\":[1]}", "not json", "{\"t\":1,\"key\":\"NoSuchKey\"}", "{\"tap\":[1,2]}", "{\"t\":1}",
                       "{\"t\":1e400,\"tap\":[540,1400]}", "{\"t\":-1e400,\"tap\":[540,1400]}",
                       "{\"t\":1,\"tap\":[1e39,1400]}", "{\"t\":1,\"down\":[540,-1e400]}"};
  for (const char* line : bad) {
    try {
      engine::ScriptedInput::Parse(std::string("{\"t\":0,\"tap\":[1,2]}\n") + line, "in.jsonl");
      ADD_FAILURE() << line;
    } catch (const engine::JsonError& e) {
      EXPECT_NE(std::string(e.what()).find("in.jsonl:2"), std::string::npos) << e.what();
    }
  }
}

TEST(ScriptedInput, AFolderOrAMissingFileIsNamedNotReadAsEmpty) {
  for (const char* path : {"/tmp", "/nonexistent/in.jsonl"}) {
    try {
      engine::ScriptedInput::LoadFile(path);
      ADD_FAILURE() << path;
    } catch (const engine::JsonError& e) {
      // Searching backwards from position 0 can match only at the start, so the message must begin
      // with the path.
      EXPECT_EQ(std::string(e.what()).rfind(path, 0), 0u) << e.what();
    }
  }
}

}  // namespace
