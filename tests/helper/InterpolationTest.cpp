// The interpolation, move, turn, fade and pop-up routines on a steady frame time.
#include <cmath>
#include <limits>
#include <vector>

#include "HelperFixture.h"
#include "engine/core/Time.h"
#include "helper/CoroutineHelper.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using Tavo::Helper::CoroutineHelper;
using helpertest::Swatch;

// Four frames a second: a frame time of exactly 0.25.
class SteadyFrames : public helpertest::HelperTest {
 protected:
  // One frame runs first, so a routine started in a test body already sees a frame time of 0.25
  // when it computes its first value inside the call.
  SteadyFrames() : HelperTest(4.0) { H().Step(); }
};

TEST_F(SteadyFrames, IntValuesAreTruncatedAndTheEndComesTwice) {
  std::vector<int> values;
  bool done = false;
  CoroutineHelper::LerpWithinSeconds<int>(0, 10, 1.0f, [&](int v) { values.push_back(v); }, [&] { done = true; });
  // The first value is delivered inside the call, before any further frame: a quarter of 10 is
  // 2.5, cut to 2.
  EXPECT_EQ(values, std::vector<int>({2}));
  H().Step(5);
  // Five more frames give 5, 7 (from 7.5) and 10 at one full second. The loop still runs once at
  // exactly the duration, which adds a clamped 10, and the closing write of the exact end adds the
  // last one.
  EXPECT_EQ(values, std::vector<int>({2, 5, 7, 10, 10, 10}));
  EXPECT_TRUE(done);
}

TEST_F(SteadyFrames, IntValuesReachLargeEndsExactly) {
  // A gold counter at the top of the int range, and one that no float holds exactly.
  for (int end : {std::numeric_limits<int>::max(), 16777217}) {
    std::vector<int> values;
    CoroutineHelper::LerpWithinSeconds<int>(0, end, 1.0f, [&](int v) { values.push_back(v); });
    H().Step(6);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), end);
    for (int v : values) EXPECT_TRUE(v >= 0 && v <= end) << v;
  }
}

TEST_F(SteadyFrames, FloatValuesFallToExactlyTheEnd) {
  std::vector<float> values;
  CoroutineHelper::LerpWithinSeconds<float>(5.0f, 0.0f, 2.0f, [&](float v) { values.push_back(v); });
  H().Step(12);
  ASSERT_GE(values.size(), 3u);
  // One frame is 0.25 / 2 = 0.125 of the way, so 5 has dropped to 4.375.
  EXPECT_FLOAT_EQ(values.front(), 4.375f);
  for (std::size_t i = 1; i < values.size(); ++i) EXPECT_LE(values[i], values[i - 1]);
  EXPECT_EQ(values[values.size() - 1], 0.0f);
  // The clamped step already gives 0 and the exact end repeats it, so the last two values are
  // equal.
  EXPECT_EQ(values[values.size() - 2], 0.0f);
}

TEST_F(SteadyFrames, BreakEndsAfterTheFirstValueAndStillCompletes) {
  std::vector<Vector3> values;
  bool done = false;
  CoroutineHelper::LerpWithinSeconds<Vector3>(
      Vector3(0, 0, 0), Vector3(4, 8, 0), 1.0f, [&](Vector3 v) { values.push_back(v); }, [&] { done = true; },
      [] { return true; });
  H().Step(3);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_FLOAT_EQ(values[0].y, 2.0f);
  EXPECT_TRUE(done);
}

TEST_F(SteadyFrames, ZeroAndNegativeDurations) {
  std::vector<float> zero, negative;
  // With a duration of zero the loop runs once, clamped to the end, and the closing write follows
  // a frame later, so 3 arrives twice.
  CoroutineHelper::LerpWithinSeconds<float>(1.0f, 3.0f, 0.0f, [&](float v) { zero.push_back(v); });
  // A negative duration skips the loop altogether, so only the closing write is made, inside the
  // call.
  CoroutineHelper::LerpWithinSeconds<float>(1.0f, 3.0f, -1.0f, [&](float v) { negative.push_back(v); });
  EXPECT_EQ(zero, std::vector<float>({3.0f}));
  EXPECT_EQ(negative, std::vector<float>({3.0f}));
  H().Step(2);
  EXPECT_EQ(zero, std::vector<float>({3.0f, 3.0f}));
  EXPECT_EQ(negative, std::vector<float>({3.0f}));
}

TEST_F(SteadyFrames, ColoursAndTwoVectorsLerpPerComponent) {
  Color last;
  Vector2 lastV;
  CoroutineHelper::LerpWithinSeconds<Color>(Color(0, 0, 0, 0), Color(1, 1, 1, 1), 1.0f, [&](Color c) { last = c; });
  CoroutineHelper::LerpWithinSeconds<Vector2>(Vector2(0, 0), Vector2(4, -4), 1.0f, [&](Vector2 v) { lastV = v; });
  // No frame has run since the calls, so these are the first values: a quarter of 1, and a quarter
  // of -4.
  EXPECT_FLOAT_EQ(last.a, 0.25f);
  EXPECT_FLOAT_EQ(lastV.y, -1.0f);
}

TEST_F(SteadyFrames, LerpWithSpeedTakesDistanceOverSpeed) {
  bool done = false;
  // 10 units at 5 a second take 2 seconds, or eight frames. The call itself delivers the first,
  // seven steps reach 2 seconds, the eighth is the clamped one, and the ninth writes the end and
  // calls back.
  CoroutineHelper::LerpWithSpeed(0.0f, 10.0f, 5.0f, [](float) {}, [&] { done = true; });
  H().Step(7);  // 2 seconds, one clamped step and the exact end
  EXPECT_FALSE(done);
  H().Step(2);
  EXPECT_TRUE(done);
}

TEST_F(SteadyFrames, PausedInterpolationHolds) {
  float last = -1;
  auto run = CoroutineHelper::LerpWithinSeconds<float>(0.0f, 1.0f, 1.0f, [&](float v) { last = v; });
  // Eight paused frames would be enough to finish the run. The value stays at 0.25, and after
  // resuming it goes on to 0.5, so paused time is not made up.
  run->Pause();
  H().Step(8);
  EXPECT_FLOAT_EQ(last, 0.25f);
  run->UnPause();
  H().Step();
  EXPECT_FLOAT_EQ(last, 0.5f);
}

class Moves : public helpertest::HelperTest {};

TEST_F(Moves, LerpToHonoursTheDisregardedAxis) {
  engine::Transform& t = Make();
  // A non-zero component of the last vector replaces the target's own: y ends at 3 instead of 7.
  // Its zero components leave x and z to the target.
  CoroutineHelper::LerpTo(t, Vector3(5, 7, 5), 0.5f, nullptr, Vector3(0, 3, 0));
  H().StepSeconds(1.0);
  EXPECT_EQ(t.localPosition(), Vector3(5, 3, 5));
}

TEST_F(Moves, LerpFromToPlacesFirstThenGlides) {
  engine::Transform& t = Make();
  CoroutineHelper::LerpFromTo(t, Vector3(1, 1, 1), Vector3(3, 1, 1), 1.0f, nullptr, Vector3::zero, true,
                              engine::Space::World);
  // The start point and the first small step, 2 / 60 of a unit, are applied inside the call, so x
  // is already just above 1.
  EXPECT_LT(t.position().x, 1.1f);
  H().StepSeconds(1.2);
  EXPECT_EQ(t.position(), Vector3(3, 1, 1));
}

TEST_F(Moves, LerpToATransformFollowsIt) {
  engine::Transform& t = Make("Follower");
  engine::Transform& target = Make("Target");
  target.SetPosition(Vector3(0, 0, 10));
  bool done = false;
  CoroutineHelper::LerpTo(t, target, 1.0f, [&] { done = true; }, Vector3::zero, true, engine::Space::World);
  H().StepSeconds(0.5);
  // Moved halfway through the run. The follower ends at 20 and not 10, so the goal is read from
  // the target while the run goes on, not fixed at the start.
  target.SetPosition(Vector3(0, 0, 20));
  H().StepSeconds(0.7);
  EXPECT_TRUE(done);
  EXPECT_NEAR(t.position().z, 20.0f, 1e-3f);
}

TEST_F(Moves, ArrivalSnapsWhenThePointIsPassed) {
  engine::Transform& t = Make();
  t.SetPosition(Vector3(0, 2, 0));
  bool done = false;
  // 70 units a second: steps of 1.1667 pass x = 10 between two frames.
  CoroutineHelper::MoveTo(t, Vector3(10, 0, 0), 70.0f, [&] { done = true; }, Vector3(0, 2, 0), true,
                          engine::Space::World);
  // Eight steps reach 9.33 and the ninth would land on 10.5. Passing the point counts as arriving,
  // and the object is put exactly on it; a plain distance check could miss it and run on.
  H().StepSeconds(1.0);
  EXPECT_TRUE(done);
  EXPECT_EQ(t.position(), Vector3(10, 2, 0)) << "a zero component of the target keeps the object's own";
}

TEST_F(Moves, ArrivalWithSmallStepsEndsClose) {
  engine::Transform& t = Make();
  bool done = false;
  // Steps are 3 / 60 = 0.05 units, and arrival is accepted near the point, hence the tolerance of
  // 0.1.
  CoroutineHelper::MoveTo(t, Vector3(1, 0, 0), 3.0f, [&] { done = true; }, Vector3::zero, true, engine::Space::World);
  H().StepSeconds(1.0);
  EXPECT_TRUE(done);
  EXPECT_NEAR(t.position().x, 1.0f, 0.1f);
}

TEST_F(Moves, ArrivalEndsWhenTheObjectIsGone) {
  engine::GameObject& go = H().Create("Doomed");
  bool done = false;
  CoroutineHelper::MoveTo(go.transform(), Vector3(100, 0, 0), 1.0f, [&] { done = true; });
  // At one unit a second the goal is 100 seconds away. Losing the object ends the run within a few
  // frames, and the callback still fires, so it must not assume that the object exists.
  engine::Object::Destroy(&go);
  H().Step(3);
  EXPECT_TRUE(done);
}

TEST_F(Moves, MoveForAndMoveToWithinRunForTheirDuration) {
  engine::Transform& a = Make("A");
  engine::Transform& b = Make("B");
  // The vector is not normalised: 2 * 1.0 * 0.5 puts the object at y = 1, where a unit direction
  // would stop at 0.5.
  CoroutineHelper::MoveFor(a, Vector3(0, 2, 0), 1.0f, 0.5f, nullptr, true, engine::Space::World);
  CoroutineHelper::MoveToWithin(b, Vector3(0, 0, 3), 0.5f, nullptr, true, engine::Space::World);
  H().StepSeconds(1.0);
  // The tolerances leave room for one extra frame of travel: 2 / 60 = 0.033 for the first object
  // and 6 / 60 = 0.1 for the second.
  EXPECT_NEAR(a.position().y, 1.0f, 0.05f);
  EXPECT_NEAR(b.position().z, 3.0f, 0.15f);
}

TEST_F(Moves, RotateEndsAtTheGivenTurn) {
  engine::Transform& t = Make();
  bool done = false;
  CoroutineHelper::RotateWithinSeconds(t, Vector3(0, 90, 0), 1.0f, [&] { done = true; });
  H().StepSeconds(0.5);
  // About 45 degrees are expected at half time; the wide window allows for the frame the call
  // itself runs.
  EXPECT_GT(t.eulerAngles().y, 30.0f);
  EXPECT_LT(t.eulerAngles().y, 60.0f);
  H().StepSeconds(0.6);
  EXPECT_TRUE(done);
  EXPECT_NEAR(t.eulerAngles().x, 0.0f, 1e-3f);
  EXPECT_NEAR(t.eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_NEAR(t.eulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(Moves, QuaternionLerpTurnsBetweenTwoRotations) {
  engine::Transform& t = Make();
  CoroutineHelper::QuaternionLerpWithinSeconds(t, engine::Quaternion::identity, engine::Quaternion::Euler(0, 0, 90),
                                               0.5f);
  H().StepSeconds(0.7);
  EXPECT_NEAR(t.eulerAngles().z, 90.0f, 1e-2f);
}

class Fades : public helpertest::HelperTest {};

TEST_F(Fades, FadeFromToStartsAtFromInsideTheCallAndEndsExactly) {
  Swatch& s = H().Create("Image").AddComponent<Swatch>();
  std::vector<float> alphas;
  CoroutineHelper::FadeFromTo(s, 0.0f, 1.0f, 0.5f);
  // Read before any frame has passed, so the start alpha must have been written by the call
  // itself.
  alphas.push_back(s.color.a);
  // 40 frames at 60 a second are about 0.67 seconds, enough for the fade of 0.5 and its closing
  // write.
  for (int i = 0; i < 40; ++i) {
    H().Step();
    alphas.push_back(s.color.a);
  }
  EXPECT_EQ(alphas.front(), 0.0f);
  EXPECT_EQ(alphas.back(), 1.0f);
  EXPECT_FLOAT_EQ(s.color.r, 0.2f);
  EXPECT_FLOAT_EQ(s.color.g, 0.4f);
  EXPECT_FLOAT_EQ(s.color.b, 0.6f);
}

TEST_F(Fades, FadeToStartsFromTheCurrentAlphaAndActivatesTheObject) {
  engine::GameObject& go = H().Create("Sprite");
  Swatch& s = go.AddComponent<Swatch>();
  // Switched off first: FadeTo has to turn the object on inside the call, and the alpha is still
  // the current 0.8 at that moment.
  go.SetActive(false);
  bool done = false;
  CoroutineHelper::FadeTo(s, 0.0f, 0.25f, [&] { done = true; });
  EXPECT_TRUE(go.activeSelf());
  EXPECT_FLOAT_EQ(s.color.a, 0.8f);
  H().StepSeconds(0.5);
  EXPECT_TRUE(done);
  EXPECT_EQ(s.color.a, 0.0f);
}

TEST_F(Fades, PopUpRisesFadesHidesAndPutsItselfBack) {
  engine::GameObject& go = H().Create("Score");
  Swatch& s = go.AddComponent<Swatch>();
  go.transform().SetPosition(Vector3(1, 2, 3));
  // A rise of 50 units in 0.25 seconds, a pause of 0.2 and a fade of 0.5 make 0.95 seconds. At 0.3
  // the object has risen to y = 2 + 50 and is waiting; at 0.7 it is fading; at 1.3 all is over.
  auto run = CoroutineHelper::PopUPDisappear(s, Vector3::up, 50.0f, 0.25f, 0.2f, 0.5f);
  H().StepSeconds(0.3);
  EXPECT_NEAR(go.transform().position().y, 52.0f, 1e-3f);
  H().StepSeconds(0.4);
  EXPECT_LT(s.color.a, 1.0f);
  H().StepSeconds(0.6);
  EXPECT_TRUE(run->IsDone());
  EXPECT_FALSE(go.activeSelf());
  // Position and alpha are put back once the object is hidden, so the same object can be shown
  // again from its old place.
  EXPECT_EQ(go.transform().position(), Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(s.color.a, 0.8f);
}

TEST_F(Fades, PopUpOfAComponentWithoutColourStillMovesAndHides) {
  engine::GameObject& go = H().Create("Plain");
  // A Transform has no colour to fade. The run still keeps its timing and hides the object at the
  // end.
  auto run = CoroutineHelper::PopUPDisappear(go.transform(), Vector3::up, 1.0f, 0.1f, 0.0f, 0.1f);
  H().StepSeconds(0.5);
  EXPECT_TRUE(run->IsDone());
  EXPECT_FALSE(go.activeSelf());
}

}  // namespace
