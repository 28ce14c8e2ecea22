/*
 * Checks the animator by stepping a harness at 60 fps and reading back state, normalized time and
 * the animated objects. The first fixture builds small controllers in code to test timing,
 * enabling, triggers and exit times; ClipBindings adds an object tree to see what curves and
 * events write. ControllerFiles goes through JSON and the asset registry instead, and covers
 * malformed or missing data. Most expectations are frame counts, so a changed frame rate, clip
 * length or order of steps shifts the numbers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/ColorTarget.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/JsonUtility.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempContent.h"

namespace animtest {

// Stands in for a UI image: a colour that clips can fade.
class FadeImage : public engine::MonoBehaviour, public engine::ColorTarget {
 public:
  // Starts opaque white, so a test can tell that an alpha curve leaves red, green and blue alone.
  engine::Color color{1, 1, 1, 1};
  engine::Color GetColor() const override { return color; }
  void SetColor(const engine::Color& c) override { color = c; }
  static void Reflect(engine::TypeInfo<FadeImage>& t) { t.Field("color", &FadeImage::color); }
};

// Target for curves that name a component's field, one float and one bool.
class Gauge : public engine::MonoBehaviour {
 public:
  float level = 0.0f;
  bool lit = false;
  // Counts OnFieldsChanged calls, which lets a test see whether the animator writes a value that
  // has not changed.
  int changes = 0;
  void OnFieldsChanged() override { ++changes; }
  static void Reflect(engine::TypeInfo<Gauge>& t) { t.Field("level", &Gauge::level).Field("lit", &Gauge::lit); }
};

}  // namespace animtest
// Registration makes the types reachable by their short names: scene JSON asks for "FadeImage" and
// curves address "Gauge.level".
ENGINE_REGISTER_TYPE(animtest::FadeImage)
ENGINE_REGISTER_TYPE(animtest::Gauge)

namespace {

using engine::AnimationClip;
using engine::AnimationCurveBinding;
using engine::Animator;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorControllerParameterType;
using engine::AnimatorStateTransition;
using engine::AnimatorUpdateMode;
using engine::Vector3;
namespace fs = std::filesystem;

// The path is relative to the animator's own object: "" is that object, "Panel/Image" a
// grandchild. Keys are {time in seconds, value} pairs.
AnimationCurveBinding Curve(std::string path, std::string property, std::vector<engine::Keyframe> keys,
                            engine::CurveInterpolation interp = engine::CurveInterpolation::Linear) {
  AnimationCurveBinding c;
  c.path = std::move(path);
  c.property = std::move(property);
  c.keys = std::move(keys);
  c.interpolation = interp;
  return c;
}

// A transition that waits only for its parameter; no exit time is set, so it can be taken at any
// point of the clip.
AnimatorStateTransition On(std::string to, std::string parameter, AnimatorConditionMode mode = AnimatorConditionMode::If) {
  AnimatorStateTransition t;
  t.destination = std::move(to);
  t.conditions.push_back({std::move(parameter), mode, 0.0f});
  return t;
}

// A transition with no conditions, taken when normalized time reaches exitTime; 1 is the end of
// the clip, 0.5 its middle.
AnimatorStateTransition AtEnd(std::string to, float exitTime = 1.0f) {
  AnimatorStateTransition t;
  t.destination = std::move(to);
  t.hasExitTime = true;
  t.exitTime = exitTime;
  return t;
}

// "Slide" moves the object 0 -> 10 on x over one second and stays there; "Back" is reached
// only by its trigger.
std::unique_ptr<AnimatorController> TwoStates(bool loop = false) {
  auto c = std::make_unique<AnimatorController>();
  c->SetName("TwoStates");
  // A controller is filled by name: transitions refer to states and parameters, and states to
  // clips, by these strings, so renaming one means renaming its users.
  c->parameters = {{"Back", AnimatorControllerParameterType::Trigger}};
  AnimationClip slide;
  slide.name = "Slide";
  slide.length = 1.0f;
  slide.loop = loop;
  slide.curves.push_back(Curve("", "localPosition.x", {{0, 0}, {1, 10}}));
  AnimationClip back;
  // The clip's name differs from its state's, so checks for "Back" prove that IsName compares the
  // state.
  back.name = "BackClip";
  back.length = 0.5f;
  // Both keys hold -1, a value that Slide's 0 to 10 never produces.
  back.curves.push_back(Curve("", "localPosition.x", {{0, -1}, {0.5f, -1}}));
  c->clips = {slide, back};
  c->states = {{"Slide", "Slide", 1.0f, {On("Back", "Back")}}, {"Back", "BackClip", 1.0f, {}}};
  return c;
}

// Gives each test a harness with an empty scene and one animated object at the origin.
class AnimatorFixture : public ::testing::Test {
 protected:
  void SetUp() override { h.NewScene(); }
  Animator& Make(AnimatorController& c, bool enabled = true) {
    auto& go = h.Create("Animated");
    auto& a = go.AddComponent<Animator>();
    // Set before the controller is given, so an animator made disabled never has both a controller
    // and the enabled flag until the test turns it on.
    a.SetEnabled(enabled);
    a.SetController(&c);
    return a;
  }
  // Whole loops count in this value, so it goes past 1: two and a half passes read 2.5.
  static float Norm(const Animator& a) { return a.GetCurrentAnimatorStateInfo(0).normalizedTime; }
  engine::testing::Harness h;
};

TEST_F(AnimatorFixture, ClipReachesNormalizedOneAtItsEndThenHolds) {
  auto c = TwoStates();
  auto& a = Make(*c);
  int frames = 0;
  // The cap of 200 frames makes a stalled animator fail the count below instead of hanging the
  // test.
  while (Norm(a) < 1.0f && frames < 200) {
    h.Step();
    ++frames;
  }
  // Exactly 60 also means the first step already advances the clip, and that summing sixty steps
  // of 1/60 must not fall just short of 1.
  EXPECT_EQ(frames, 60);  // one second at 60 fps
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Slide"));
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).length, 1.0f);
  EXPECT_FLOAT_EQ(a.transform().localPosition().x, 10.0f);
  h.Step(30);
  EXPECT_GE(Norm(a), 1.0f);
  EXPECT_FLOAT_EQ(a.transform().localPosition().x, 10.0f);
}

// 150 frames are 2.5 s of a one second clip: two full loops plus a half, and half of the way from
// 0 to 10 is 5.
TEST_F(AnimatorFixture, LoopingClipCountsLoopsInNormalizedTime) {
  auto c = TwoStates(/*loop=*/true);
  auto& a = Make(*c);
  h.Step(150);
  EXPECT_NEAR(Norm(a), 2.5f, 1e-4);
  EXPECT_NEAR(a.transform().localPosition().x, 5.0f, 1e-3);
}

TEST_F(AnimatorFixture, SpeedZeroFreezesStateAndPose) {
  auto c = TwoStates();
  auto& a = Make(*c);
  h.Step(30);
  a.SetSpeed(0.0f);
  const float n = Norm(a);
  const float x = a.transform().localPosition().x;
  h.Step(120);
  EXPECT_FLOAT_EQ(Norm(a), n);
  EXPECT_FLOAT_EQ(a.transform().localPosition().x, x);
  // A frozen animator still takes its transitions; only time stands still.
  a.SetTrigger("Back");
  // One frame is enough to switch state. The new state starts at zero and, with speed still 0,
  // stays there.
  h.Step();
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Back"));
  EXPECT_FLOAT_EQ(Norm(a), 0.0f);
}

TEST_F(AnimatorFixture, UnscaledModePlaysWhileTimeScaleIsZero) {
  auto c = TwoStates();
  auto& a = Make(*c);
  // Stops scaled time only; the harness goes on passing real frame lengths to the runtime, which
  // is what UnscaledTime runs on.
  engine::Time::SetTimeScale(0.0f);
  h.Step(30);
  EXPECT_FLOAT_EQ(Norm(a), 0.0f);
  a.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  h.Step(60);
  EXPECT_GE(Norm(a), 1.0f);
  EXPECT_FLOAT_EQ(a.transform().localPosition().x, 10.0f);
  a.SetUpdateMode(AnimatorUpdateMode::Normal);
  // Restarts the clip from zero. Back in Normal mode with the time scale still 0, ten frames must
  // not move it.
  a.Play("Slide");
  h.Step(10);
  EXPECT_FLOAT_EQ(Norm(a), 0.0f);
}

TEST_F(AnimatorFixture, DisabledAnimatorWaitsAndStartsDefaultStateFromZeroWhenEnabled) {
  auto c = TwoStates();
  auto& a = Make(*c, /*enabled=*/false);
  h.Step(30);
  EXPECT_FLOAT_EQ(a.transform().localPosition().x, 0.0f);
  a.SetEnabled(true);
  h.Step();
  // One frame's worth, not 31: the 30 frames spent disabled are not made up for on enabling.
  EXPECT_NEAR(Norm(a), 1.0f / 60.0f, 1e-5);

  // Off and on again: back to the default state at its start.
  a.SetTrigger("Back");
  h.Step();
  ASSERT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Back"));
  a.SetEnabled(false);
  a.SetEnabled(true);
  // Checked without a step in between, so the reset must happen inside the disable and enable
  // calls rather than in the next update.
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Slide"));
  EXPECT_FLOAT_EQ(Norm(a), 0.0f);
}

TEST_F(AnimatorFixture, TriggerSetBeforeEnableIsTakenOnFirstUpdate) {
  auto c = TwoStates();
  auto& a = Make(*c, /*enabled=*/false);
  a.SetTrigger("Back");
  // The trigger has to outlast these disabled frames; enabling resets the state but must not clear
  // a trigger that is still waiting.
  h.Step(5);
  a.SetEnabled(true);
  h.Step();
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Back"));
  EXPECT_FALSE(a.GetBool("Back"));  // consumed
}

// Idle <-> Run on a bool, Jump from any state on a trigger, Jump back to Idle at its end.
std::unique_ptr<AnimatorController> Character() {
  auto c = std::make_unique<AnimatorController>();
  c->parameters = {{"isRunning", AnimatorControllerParameterType::Bool},
                   {"Jump", AnimatorControllerParameterType::Trigger},
                   {"Land", AnimatorControllerParameterType::Trigger}};
  AnimationClip jump;
  jump.name = "Jump";
  jump.length = 0.5f;
  c->clips = {jump};
  // Idle, Run and Landed have no clip, so only their conditions move them on. The order matters:
  // the first state is where the tests start, and states[1] below must stay Run.
  c->states = {{"Idle", "", 1.0f, {On("Run", "isRunning")}},
               {"Run", "", 1.0f, {On("Idle", "isRunning", AnimatorConditionMode::IfNot)}},
               {"Jump", "Jump", 1.0f, {AtEnd("Idle")}},
               {"Landed", "", 1.0f, {}}};
  auto toJump = On("Jump", "Jump");
  // Without this a second Jump trigger would restart the jump in mid-air; with it the trigger
  // stays set until another state is active.
  toJump.canTransitionToSelf = false;
  c->anyStateTransitions = {toJump};
  // Only from Run: a Land trigger set elsewhere waits.
  c->states[1].transitions.push_back(On("Landed", "Land"));
  return c;
}

TEST_F(AnimatorFixture, BoolAndTriggerTransitions) {
  auto c = Character();
  auto& a = Make(*c);
  // Reads the state afresh at each call, because it changes with every case below.
  auto state = [&] { return a.GetCurrentAnimatorStateInfo(0).name; };
  // One step of a running story: act, advance that many frames, then expect a state. Each case
  // starts where the one before it ended, so they cannot be reordered or run alone.
  struct Case {
    std::function<void()> act;
    int frames;
    std::string expected;
  };
  // The jump clip lasts 0.5 s, or 30 frames. One frame enters Jump at time zero, the next 10 stay
  // inside it and the 20 after that reach its end. That frame stops at Idle although isRunning is
  // already true; Run follows one frame later, since a frame takes one transition.
  std::vector<Case> cases = {
      {[] {}, 3, "Idle"},
      {[&] { a.SetBool("isRunning", true); }, 1, "Run"},
      {[&] { a.SetBool("isRunning", false); }, 1, "Idle"},
      {[&] { a.SetTrigger("Jump"); }, 1, "Jump"},
      {[&] { a.SetBool("isRunning", true); }, 10, "Jump"},  // nothing leaves Jump on the bool
      {[] {}, 20, "Idle"},                                  // the jump clip's end: exit time
      {[] {}, 1, "Run"},                                    // and the bool takes over again
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    cases[i].act();
    h.Step(cases[i].frames);
    EXPECT_EQ(state(), cases[i].expected) << "case " << i;
  }
  // The transition into Jump used the trigger up; otherwise the character would have jumped again
  // on returning to Idle.
  EXPECT_FALSE(a.GetBool("Jump"));
}

TEST_F(AnimatorFixture, TriggersWaitUntilATransitionTakesThem) {
  auto c = Character();
  auto& a = Make(*c);
  a.SetTrigger("Land");  // nothing leaves Idle on Land
  h.Step(10);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  // GetBool reads a trigger without consuming it, so looking at it here does not disturb the steps
  // that follow.
  EXPECT_TRUE(a.GetBool("Land"));
  a.SetBool("isRunning", true);
  // This frame only goes from Idle to Run. Land, set long before, is taken on the next frame, as
  // one update does not chain two transitions.
  h.Step();
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Run"));
  h.Step();
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Landed"));
  EXPECT_FALSE(a.GetBool("Land"));

  a.SetTrigger("Land");
  // Withdraws a trigger that nothing has taken yet.
  a.ResetTrigger("Land");
  EXPECT_FALSE(a.GetBool("Land"));
}

TEST_F(AnimatorFixture, ArmedAnyStateTriggerIsTakenOnceSelfTransitionIsPossibleAgain) {
  auto c = Character();
  auto& a = Make(*c);
  a.SetTrigger("Jump");
  h.Step();
  a.SetTrigger("Jump");  // cannot re-enter Jump
  // Jump was entered at time zero, so 29 frames leave it at 29 of 30, one short of the end.
  h.Step(29);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Jump"));
  EXPECT_TRUE(a.GetBool("Jump"));
  h.Step();  // the clip ends: Idle, and the next frame the armed trigger jumps again
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  h.Step();
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Jump"));
  EXPECT_FALSE(a.GetBool("Jump"));
}

TEST_F(AnimatorFixture, UnknownNamesWarnOnceAndChangeNothing) {
  auto c = Character();
  auto& a = Make(*c);
  a.SetBool("isFlying", true);
  // Repeats the same mistake on purpose: both sets and the read below share a single warning per
  // name.
  a.SetBool("isFlying", true);
  a.Play("Nowhere");
  EXPECT_FALSE(a.GetBool("isFlying"));
  EXPECT_EQ(h.log().Count("no parameter 'isFlying'"), 1u);
  EXPECT_EQ(h.log().Count("no state 'Nowhere'"), 1u);
  // A failed Play must leave the current state as it was.
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorFixture, ExitTimeBelowOneIsCheckedOncePerLoop) {
  auto c = std::make_unique<AnimatorController>();
  c->parameters = {{"go", AnimatorControllerParameterType::Bool}};
  AnimationClip spin;
  spin.name = "Spin";
  spin.length = 1.0f;
  spin.loop = true;
  c->clips = {spin};
  // The exit point and the condition must hold together. Frame 30 passes 0.5 without the bool, and
  // the next chance is 1.5, at frame 90; setting the bool at frame 40 alone must not open the
  // transition.
  auto leave = AtEnd("Out", 0.5f);
  leave.conditions.push_back({"go", AnimatorConditionMode::If, 0});
  c->states = {{"Spin", "Spin", 1.0f, {leave}}, {"Out", "", 1.0f, {}}};
  auto& a = Make(*c);
  h.Step(40);  // past the half without the bool
  a.SetBool("go", true);
  h.Step(49);  // 89 frames: 1.48 loops, the next half point not reached
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Spin"));
  h.Step(1);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Out"));
}

// Builds Fader with the children Panel and Flag, and Image under Panel, then plays a single clip
// on Fader. Curve paths in these tests follow that tree.
class ClipBindings : public AnimatorFixture {
 protected:
  void SetUp() override {
    AnimatorFixture::SetUp();
    root = &h.Create("Fader");
    panel = &h.Create("Panel", *root);
    image = &h.Create("Image", *panel).AddComponent<animtest::FadeImage>();
    gauge = &root->AddComponent<animtest::Gauge>();
    flag = &h.Create("Flag", *root);
    // Starts inactive, so the "active" curve has to find its target while it is switched off.
    flag->SetActive(false);
    // A tilt on x that no curve drives, there to show that animating z alone leaves the other
    // angles in place.
    root->transform().SetLocalEulerAngles({30, 0, 0});
  }
  // Overrides the clip's name, because the one state finds its clip by name. It adds a new
  // Animator at each call, so call it once per test.
  Animator& Play(AnimationClip clip) {
    clip.name = "Clip";
    controller.clips = {clip};
    controller.states = {{"Clip", "Clip", 1.0f, {}}};
    auto& a = root->AddComponent<Animator>();
    a.SetController(&controller);
    return a;
  }
  AnimatorController controller;
  engine::GameObject* root = nullptr;
  engine::GameObject* panel = nullptr;
  engine::GameObject* flag = nullptr;
  animtest::FadeImage* image = nullptr;
  animtest::Gauge* gauge = nullptr;
};

TEST_F(ClipBindings, CurvesDrivePositionAlphaActiveAndFieldsAlongTheClip) {
  AnimationClip clip;
  clip.length = 1.0f;
  // Seven kinds of target share one clip. Constant curves hold a key's value until the next key,
  // so Flag switches at 0.5 s and lit at 0.75 s with nothing in between.
  clip.curves = {
      Curve("Panel", "localPosition.y", {{0, 0}, {1, 100}}),
      Curve("Panel/Image", "alpha", {{0, 1}, {1, 0}}),
      Curve("Panel", "localScale.x", {{0, 1}, {1, 3}}, engine::CurveInterpolation::Smooth),
      Curve("Flag", "active", {{0, 0}, {0.5f, 1}}, engine::CurveInterpolation::Constant),
      Curve("", "Gauge.level", {{0, 0}, {1, 2}}),
      Curve("", "Gauge.lit", {{0, 0}, {0.75f, 1}}, engine::CurveInterpolation::Constant),
      Curve("", "localEulerAngles.z", {{0, 0}, {1, -180}}),
  };
  Play(clip);
  // At 0.25 s the linear curves are a quarter along: y 25, alpha 0.75, level 0.5, z -45. The
  // smooth one is at 3 * 0.0625 - 2 * 0.015625 = 0.15625 of its way from 1 to 3.
  h.Step(15);  // a quarter
  EXPECT_NEAR(panel->transform().localPosition().y, 25.0f, 1e-3);
  EXPECT_NEAR(image->color.a, 0.75f, 1e-4);
  EXPECT_FLOAT_EQ(image->color.r, 1.0f);  // only alpha moves
  EXPECT_NEAR(panel->transform().localScale().x, 1.0f + 2.0f * 0.15625f, 1e-4);  // smoothstep(0.25)
  EXPECT_FALSE(flag->activeSelf());
  EXPECT_NEAR(gauge->level, 0.5f, 1e-4);
  EXPECT_FALSE(gauge->lit);
  // The fixed x tilt survives an animated z, however the rotation reads back.
  EXPECT_TRUE(root->transform().localRotation() == engine::Quaternion::Euler(30, 0, -45));

  // Frame 45 is exactly 0.75 s, the time of the second lit key, so a key must count from its own
  // time on and not one frame later.
  h.Step(30);  // three quarters
  EXPECT_TRUE(flag->activeSelf());
  EXPECT_TRUE(gauge->lit);
  EXPECT_TRUE(root->transform().localRotation() == engine::Quaternion::Euler(30, 0, -135));

  h.Step(30);  // past the end: the last frame holds
  EXPECT_FLOAT_EQ(panel->transform().localPosition().y, 100.0f);
  EXPECT_FLOAT_EQ(image->color.a, 0.0f);
  EXPECT_FLOAT_EQ(gauge->level, 2.0f);
  // Taken after the clip has ended, so any increase in the next ten frames would come from
  // rewriting the same values.
  const int changes = gauge->changes;
  h.Step(10);
  EXPECT_EQ(gauge->changes, changes);  // a held value is not written again
}

TEST_F(ClipBindings, MissingTargetsWarnAndTheRestStillPlays) {
  AnimationClip clip;
  clip.length = 1.0f;
  // Three curves fail in different ways: no such object, an object without a colour, and an
  // unknown property. The last is valid and must reach half of 4 after 30 frames.
  clip.curves = {Curve("Nobody", "localPosition.x", {{0, 0}, {1, 1}}),
                 Curve("Panel", "alpha", {{0, 0}, {1, 1}}),  // Panel has no colour
                 Curve("Panel", "localPosition.q", {{0, 0}, {1, 1}}),
                 Curve("Panel", "localPosition.x", {{0, 0}, {1, 4}})};
  Play(clip);
  h.Step(30);
  EXPECT_NEAR(panel->transform().localPosition().x, 2.0f, 1e-4);
  EXPECT_TRUE(h.log().Contains("no object 'Nobody'"));
  EXPECT_TRUE(h.log().Contains("no colour on 'Fader/Panel'"));
  EXPECT_TRUE(h.log().Contains("cannot animate 'localPosition.q'"));
}

TEST_F(ClipBindings, EventsFireOncePerPassInOrder) {
  AnimationClip clip;
  clip.length = 1.0f;
  clip.loop = true;
  engine::AnimationEvent start;
  start.functionName = "Start";
  engine::AnimationEvent done;
  done.time = 1.0f;
  done.functionName = "OnFadeComplete";
  done.intParameter = 3;
  // Listed against their time order, so firing in order cannot come from the list alone.
  clip.events = {done, start};
  auto& a = Play(clip);
  std::vector<std::string> seen;
  a.animationEvent().Subscribe([&](const engine::AnimationEvent& e) {
    // Name and integer are joined into one string, so a single comparison checks the order, the
    // count and the parameter.
    seen.push_back(e.functionName + std::to_string(e.intParameter));
  });
  h.Step(1);
  EXPECT_EQ(seen, std::vector<std::string>{"Start0"});
  // Frame 60 ends the first pass and begins the second: the event at 1.0 fires first, then Start
  // of the new loop, both in one frame.
  h.Step(59);
  EXPECT_EQ(seen, (std::vector<std::string>{"Start0", "OnFadeComplete3", "Start0"}));
  h.Step(60);
  // Frame 120 adds the same pair again, 3 + 2 = 5.
  EXPECT_EQ(seen.size(), 5u);
}

// The content folder is a fixture member while each test makes its own Harness locally, so the
// runtime is gone before the folder and registry are cleared.
class ControllerFiles : public ::testing::Test {
 protected:
  void Write(const std::string& rel, const std::string& text) { content.Write(rel, text); }
  engine::testing::TempContent content{"anim"};
};

// Fades an image out of black and back. FadeOut states no length; its last key and its event at 1
// s give the timing the test below counts on. Keys appear both as [time, value] pairs and as
// objects, so both forms get parsed.
const char* kFader = R"({
  "parameters": [{"name": "FadeIn", "type": "Trigger"}, {"name": "FadeOut", "type": "Trigger"},
                 {"name": "FadeOutLevelChange", "type": "Trigger"}],
  "defaultState": "FadeIn",
  "states": [
    {"name": "FadeIn", "clip": "FadeIn", "transitions": [{"to": "Clear", "hasExitTime": true}]},
    {"name": "Clear"},
    {"name": "FadeOut", "clip": "FadeOut"}],
  "anyStateTransitions": [
    {"to": "FadeOut", "canTransitionToSelf": false, "conditions": [{"parameter": "FadeOut", "mode": "If"}]},
    {"to": "FadeIn", "conditions": [{"parameter": "FadeIn"}]}],
  "clips": [
    {"name": "FadeIn", "length": 0.5, "curves": [{"path": "Image", "property": "alpha", "keys": [[0, 1], [0.5, 0]]}]},
    {"name": "FadeOut", "curves": [{"path": "Image", "property": "alpha", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}],
     "events": [{"time": 1, "function": "OnFadeComplete", "int": 2}]}]
})";

TEST_F(ControllerFiles, SceneAnimatorLoadsItsControllerAndFadesOnTriggers) {
  Write("data/Fader.controller.json", kFader);
  Write("scenes/Fade.scene.json", R"({"name": "Fade", "objects": [
    {"name": "LevelChanger", "components": [
      {"type": "Animator", "controller": "Fader", "enabled": false, "updateMode": "UnscaledTime"}],
     "children": [{"name": "Image", "components": [{"type": "FadeImage", "color": {"r": 0, "g": 0, "b": 0, "a": 1}}]}]}
  ]})");
  engine::testing::Harness h;
  // Both files must be written before this, since loading the scene also resolves the controller
  // named "Fader".
  h.LoadSceneFile(content.Path("scenes/Fade.scene.json"));
  auto* fader = engine::GameObject::Find("LevelChanger");
  ASSERT_NE(fader, nullptr);
  auto* a = fader->GetComponent<Animator>();
  auto* image = fader->GetComponentInChildren<animtest::FadeImage>();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->runtimeAnimatorController(), nullptr);
  EXPECT_EQ(a->updateMode(), AnimatorUpdateMode::UnscaledTime);
  EXPECT_FALSE(a->enabled());

  engine::Time::SetTimeScale(0.0f);  // a paused game still fades
  h.Step(20);
  EXPECT_FLOAT_EQ(image->color.a, 1.0f);
  a->SetEnabled(true);
  // 30 frames are 0.5 s of unscaled time, the whole FadeIn clip; the exit to Clear is checked
  // after one more frame.
  h.Step(30);
  EXPECT_FLOAT_EQ(image->color.a, 0.0f);
  h.Step();
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Clear"));

  // -1 stands for "not fired", distinct from the 2 that the event carries.
  int completed = -1;
  a->animationEvent().Subscribe([&](const engine::AnimationEvent& e) {
    if (e.functionName == "OnFadeComplete") completed = e.intParameter;
  });
  a->SetTrigger("FadeOut");
  // The first of these frames only enters FadeOut at time zero, so the clip is at 29/60 = 0.483,
  // inside the 0.02 tolerance. The 31 frames after that bring it to 60/60, where the event fires.
  h.Step(30);
  EXPECT_NEAR(image->color.a, 0.5f, 0.02f);
  EXPECT_EQ(completed, -1);
  h.Step(31);
  EXPECT_FLOAT_EQ(image->color.a, 1.0f);
  EXPECT_EQ(completed, 2);
  EXPECT_GE(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
}

// Each text breaks one rule, and the fragment is the part of the message that tells an author
// where or what to correct.
TEST_F(ControllerFiles, MalformedControllersAreReportedWithTheirPlace) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  const Case cases[] = {
      {R"({"parameters": [{"name": "x", "type": "Toggle"}]})", "parameters[0].type: expected one of Float, Int, Bool, Trigger"},
      {R"({"clips": [{"name": "c", "curves": [{"keys": [[0]]}]}]})", "expected a key [time, value]"},
      {R"({"states": [{"name": "a", "transitions": [{"to": "b", "conditions": [{"mode": "Maybe"}]}]}]})", "not \"Maybe\""},
  };
  for (const auto& c : cases) {
    try {
      engine::AnimatorController::FromJson(engine::JsonUtility::Parse(c.text));
      // Reached only if parsing did not throw, which would mean the bad text was accepted.
      ADD_FAILURE() << c.text;
    } catch (const engine::JsonError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
  Write("data/Broken.controller.json", R"({"states": 3})");
  engine::testing::Harness h;
  // Through the registry the same kind of error turns into a null result and a log line naming the
  // file, not an exception.
  EXPECT_EQ(engine::Assets::Load<AnimatorController>("Broken"), nullptr);
  EXPECT_TRUE(h.log().Contains("Broken.controller.json"));
}

TEST_F(ControllerFiles, MissingControllerIsLookedUpOnceAndLaterFieldsTryAgain) {
  Write("data/Fader.controller.json", kFader);
  engine::testing::Harness h;
  h.NewScene();
  auto& a = h.Create("Fader").AddComponent<Animator>();
  engine::JsonUtility::FromJsonOverwrite(R"({"controller": "Nope"})", a);
  // Thirty updates with an unresolved name: a look-up repeated each frame would log thirty lines
  // instead of the one counted below.
  h.Step(30);
  a.SetTrigger("FadeOut");
  EXPECT_EQ(h.log().Count("no asset 'Nope'"), 1u);
  EXPECT_FALSE(a.isInitialized());
  // Writing the field again is what permits another look-up; merely stepping on would not.
  engine::JsonUtility::FromJsonOverwrite(R"({"controller": "Fader"})", a);
  h.Step();
  EXPECT_TRUE(a.isInitialized());
  // FadeIn rather than FadeOut shows that the trigger set while there was no controller was not
  // kept.
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("FadeIn"));
}

TEST_F(ControllerFiles, DanglingNamesAreLoggedWhenPrepared) {
  engine::testing::Harness h;
  // Parsing accepts names that lead nowhere; they are matched up only in Prepare, so this step
  // must succeed.
  auto c = AnimatorController::FromJson(engine::JsonUtility::Parse(R"({
    "defaultState": "Missing",
    "states": [{"name": "A", "clip": "NoClip", "transitions": [{"to": "B"}, {"to": "A", "conditions": [{"parameter": "p"}]}]}]})"));
  // Named before Prepare, because the messages quote the controller's name.
  c->SetName("Odd");
  c->Prepare();
  EXPECT_TRUE(h.log().Contains("animator controller 'Odd': unknown default state 'Missing'"));
  EXPECT_TRUE(h.log().Contains("state 'A' plays unknown clip 'NoClip'"));
  EXPECT_TRUE(h.log().Contains("to unknown state 'B'"));
  EXPECT_TRUE(h.log().Contains("tests unknown parameter 'p'"));
  // An unknown default state falls back to the first one, here A.
  EXPECT_EQ(c->defaultStateIndex(), 0);
}

}  // namespace
