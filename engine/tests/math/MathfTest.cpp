/*
 * Checks the scalar math helpers against hand-worked values, and SmoothDamp against the exact
 * solution of the spring it approximates. The scalar tests fix conventions such as rounding ties,
 * clamping, and the direction and range of angles. SmoothDamp takes its velocity by reference and
 * updates it, so the simulations carry both position and velocity from one call to the next. One
 * test replaces the static defaultDeltaTime hook and must restore it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

using engine::Mathf;

namespace {

// The critically damped spring solved exactly: x(t) = T + (x0 - T + (v0 + w (x0 - T)) t) e^(-w t),
// w = 2 / smoothTime. SmoothDamp approximates the exponential per step, so small steps must land on
// the curve; this is an independent oracle, not the same arithmetic written twice.
struct Spring {
  double x, v;
};
// The returned velocity is the derivative of the position: k - w * c equals v0, which leaves (v0 -
// w * k * t) * e. At t = 0 the result is x0 and v0 again.
Spring ClosedFormSpring(double x0, double v0, double target, double smoothTime, double t) {
  const double w = 2.0 / smoothTime;
  const double c = x0 - target;
  const double k = v0 + w * c;
  const double e = std::exp(-w * t);
  return {target + (c + k * t) * e, (v0 - w * k * t) * e};
}

}  // namespace

TEST(Mathf, Constants) {
  EXPECT_FLOAT_EQ(Mathf::PI, 3.14159265f);
  // This is the smallest positive denormal, not the gap between 1 and the next float that
  // std::numeric_limits calls epsilon.
  EXPECT_EQ(Mathf::Epsilon, std::numeric_limits<float>::denorm_min());
  EXPECT_GT(Mathf::Epsilon, 0.0f);
  EXPECT_TRUE(std::isinf(Mathf::Infinity));
  EXPECT_GT(Mathf::Infinity, 0.0f);
  EXPECT_LT(Mathf::NegativeInfinity, 0.0f);
  EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::PI);
  EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180.0f);
}

// Ties go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. std::round would move both away from
// zero, to 3 and 4.
TEST(Mathf, RoundIsHalfToEven) {
  EXPECT_EQ(Mathf::Round(0.5f), 0.0f);
  EXPECT_EQ(Mathf::Round(1.5f), 2.0f);
  EXPECT_EQ(Mathf::Round(2.5f), 2.0f);
  EXPECT_EQ(Mathf::Round(3.5f), 4.0f);
  // Negative zero compares equal to 0.0f, so the sign of the result is not tested.
  EXPECT_EQ(Mathf::Round(-0.5f), 0.0f);
  EXPECT_EQ(Mathf::Round(-1.5f), -2.0f);
  EXPECT_EQ(Mathf::Round(-2.5f), -2.0f);
  EXPECT_EQ(Mathf::Round(2.4f), 2.0f);
  EXPECT_EQ(Mathf::Round(2.6f), 3.0f);
  EXPECT_EQ(Mathf::Round(-2.6f), -3.0f);
  // 16777216 is 2^24, from where floats have no fractional part, so the value must come back
  // unchanged.
  EXPECT_EQ(Mathf::Round(16777216.0f), 16777216.0f);
  EXPECT_EQ(Mathf::RoundToInt(0.5f), 0);
  EXPECT_EQ(Mathf::RoundToInt(1.5f), 2);
  EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
  EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
  EXPECT_EQ(Mathf::RoundToInt(-3.5f), -4);
  EXPECT_EQ(Mathf::RoundToInt(7.49f), 7);
}

TEST(Mathf, FloorCeil) {
  // Floor goes towards minus infinity, where a cast to int would turn -0.5 into 0.
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::FloorToInt(1.9f), 1);
  EXPECT_EQ(Mathf::CeilToInt(1.1f), 2);
  EXPECT_EQ(Mathf::CeilToInt(-1.1f), -1);
  EXPECT_EQ(Mathf::Floor(2.7f), 2.0f);
  EXPECT_EQ(Mathf::Ceil(2.1f), 3.0f);
}

TEST(Mathf, SignAbsMinMaxClamp) {
  // Zero counts as positive; there is no result of 0.
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
  EXPECT_EQ(Mathf::Abs(-2.0f), 2.0f);
  EXPECT_EQ(Mathf::Abs(-2), 2);
  EXPECT_EQ(Mathf::Min(1.0f, 2.0f), 1.0f);
  EXPECT_EQ(Mathf::Max(1, 2), 2);
  EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
  EXPECT_EQ(Mathf::Max({3.0f, -1.0f, 7.0f}), 7.0f);
  EXPECT_EQ(Mathf::Min({4, 2, 9}), 2);
  EXPECT_EQ(Mathf::Max({4, 2, 9}), 9);
  // An empty list yields 0 instead of reading a first element that does not exist.
  EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
  EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
  EXPECT_EQ(Mathf::Clamp(-5.0f, 0.0f, 1.0f), 0.0f);
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Mathf::Clamp01(0.25f), 0.25f);
}

TEST(Mathf, LerpFamily) {
  EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 0.5f), 5.0f);
  EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
  EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
  EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 25.0f), 1.0f);
  // Equal ends leave no range to divide by, and the answer is 0.
  EXPECT_EQ(Mathf::InverseLerp(10.0f, 10.0f, 25.0f), 0.0f);
  // The short way from 350 to 10 is +20, so halfway is 350 + 10 = 360; the result is not wrapped
  // back to 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(10.0f, 350.0f, 0.5f), 0.0f);
  EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.0f), 0.0f);
  EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 1.0f), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
  // The curve is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625, times the range of 10.
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.75f), 8.4375f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(2.0f, 4.0f, 0.1f), 2.056f);
  EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 1.5f), 10.0f);
  EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, -0.5f), 0.0f);
}

// The result is the shortest signed turn from the first angle to the second. An exact half turn
// comes out as +180, and whole turns drop out: 540 counts as 180.
TEST(Mathf, DeltaAngle) {
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 540.0f), 180.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(1080.0f, 90.0f), 90.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(-90.0f, 270.0f), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(30.0f, -30.0f), -60.0f);
}

TEST(Mathf, RepeatAndPingPong) {
  EXPECT_FLOAT_EQ(Mathf::Repeat(3.0f, 2.5f), 0.5f);
  // The result stays non-negative for negative input, where std::fmod would give -1. A value equal
  // to the length wraps to 0.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(5.0f, 5.0f), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(725.0f, 360.0f), 5.0f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(0.5f, 2.0f), 0.5f);
  // The value goes up to the length and back down, with a period of twice the length: 2.5 is 0.5
  // past the top at 2, hence 1.5.
  EXPECT_FLOAT_EQ(Mathf::PingPong(2.5f, 2.0f), 1.5f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 2.0f), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(5.0f, 2.0f), 1.0f);
  // -1 first wraps to 3 within the period of 4, then folds back to 4 - 3 = 1.
  EXPECT_FLOAT_EQ(Mathf::PingPong(-1.0f, 2.0f), 1.0f);
}

TEST(Mathf, MoveTowards) {
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
  EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
  // The step of 50 exceeds the 20 degrees left, so the target is returned as given, 10 and not
  // 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f);
}

TEST(Mathf, ApproximatelyAndPowersOfTwo) {
  // 1.0000001f is the next float above 1, so this allows for a rounding error in the last place.
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0000001f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
  EXPECT_TRUE(Mathf::IsPowerOfTwo(1));
  EXPECT_FALSE(Mathf::IsPowerOfTwo(65));
  EXPECT_EQ(Mathf::NextPowerOfTwo(5), 8);
  EXPECT_EQ(Mathf::NextPowerOfTwo(8), 8);
  EXPECT_EQ(Mathf::NextPowerOfTwo(1), 1);
  EXPECT_EQ(Mathf::NextPowerOfTwo(1025), 2048);
  EXPECT_EQ(Mathf::ClosestPowerOfTwo(5), 4);
  EXPECT_EQ(Mathf::ClosestPowerOfTwo(7), 8);
  // 6 is equally far from 4 and 8, and the tie goes up.
  EXPECT_EQ(Mathf::ClosestPowerOfTwo(6), 8);
  EXPECT_EQ(Mathf::ClosestPowerOfTwo(1000), 1024);
}

TEST(Mathf, Trigonometry) {
  EXPECT_NEAR(Mathf::Sin(Mathf::PI / 2), 1.0f, 1e-6f);
  EXPECT_NEAR(Mathf::Cos(0.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(Mathf::Atan2(1.0f, 1.0f) * Mathf::Rad2Deg, 45.0f, 1e-4f);
  EXPECT_NEAR(Mathf::Log(8.0f, 2.0f), 3.0f, 1e-5f);
  EXPECT_NEAR(Mathf::Log10(1000.0f), 3.0f, 1e-5f);
  EXPECT_NEAR(Mathf::Pow(2.0f, 10.0f), 1024.0f, 1e-3f);
  EXPECT_NEAR(Mathf::Sqrt(9.0f), 3.0f, 1e-6f);
}

// Simulates 2 s in steps of 1 ms and compares with the exact curve every 100 steps. The cases
// include a falling value, starting velocities towards and away from the target, and a spring
// already at rest on it.
TEST(MathfSmoothDamp, FollowsTheClosedFormSpringInSmallSteps) {
  struct Case {
    float current, target, velocity, smoothTime;
  };
  const Case cases[] = {
      {0.0f, 10.0f, 0.0f, 0.3f},
      {5.0f, -3.0f, 2.0f, 0.5f},
      {100.0f, 90.0f, -5.0f, 1.0f},
      {1.0f, 1.0f, 0.0f, 0.2f},
  };
  const float dt = 1.0f / 1000.0f;
  for (const Case& c : cases) {
    float cur = c.current, vel = c.velocity;
    for (int i = 1; i <= 2000; ++i) {
      cur = Mathf::SmoothDamp(cur, c.target, vel, c.smoothTime, Mathf::Infinity, dt);
      if (i % 100 != 0) continue;
      const Spring want = ClosedFormSpring(c.current, c.velocity, c.target, c.smoothTime, i * double(dt));
      ASSERT_NEAR(cur, want.x, 1e-3) << "from " << c.current << " to " << c.target << " at step " << i;
      ASSERT_NEAR(vel, want.v, 1e-2) << "from " << c.current << " to " << c.target << " at step " << i;
    }
  }
}

TEST(MathfSmoothDamp, HandValues) {
  // From rest, one smoothTime later the spring has covered 1 - 3e^-2 of the way.
  float cur = 0.0f, vel = 0.0f;
  // 500 steps of 0.001 s add up to the smoothTime of 0.5, so w * t = 2 and the expected value is 1
  // - 3 * 0.1353 = 0.5940.
  for (int i = 0; i < 500; ++i) cur = Mathf::SmoothDamp(cur, 1.0f, vel, 0.5f, Mathf::Infinity, 0.001f);
  EXPECT_NEAR(cur, 0.5940f, 1e-3f);
  // Already at the target and at rest: nothing moves.
  cur = 4.0f;
  vel = 0.0f;
  EXPECT_EQ(Mathf::SmoothDamp(cur, 4.0f, vel, 0.3f, Mathf::Infinity, 1.0f / 60.0f), 4.0f);
  EXPECT_EQ(vel, 0.0f);
  // A smoothTime of 0 is clamped, not a division by zero: one step reaches the target.
  cur = 0.0f;
  vel = 0.0f;
  cur = Mathf::SmoothDamp(cur, 1.0f, vel, 0.0f, Mathf::Infinity, 0.016f);
  EXPECT_FALSE(std::isnan(cur));
  EXPECT_NEAR(cur, 1.0f, 1e-3f);
}

TEST(MathfSmoothDamp, ReachesTheTargetWithoutOvershoot) {
  float cur = 0.0f, vel = 0.0f, prev = 0.0f;
  for (int i = 0; i < 600; ++i) {
    // Starting from rest, a critically damped spring nears its target from one side, so each value
    // must lie between the previous one and 10.
    cur = Mathf::SmoothDamp(cur, 10.0f, vel, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
    ASSERT_LE(cur, 10.0f);
    ASSERT_GE(cur, prev);
    prev = cur;
  }
  EXPECT_NEAR(cur, 10.0f, 1e-3f);
  // From above, with a big step that would overshoot: clamped to the target, velocity 0.
  cur = 1.0f;
  vel = -100.0f;
  // At -100 a second the value would move several units in this 0.1 s step, with only 1 to go.
  cur = Mathf::SmoothDamp(cur, 0.0f, vel, 1.0f, Mathf::Infinity, 0.1f);
  EXPECT_EQ(cur, 0.0f);
  EXPECT_EQ(vel, 0.0f);
}

TEST(MathfSmoothDamp, RespectsMaxSpeed) {
  const float maxSpeed = 5.0f, dt = 1.0f / 60.0f;
  float cur = 0.0f, vel = 0.0f;
  float fastest = 0.0f;
  for (int i = 0; i < 600; ++i) {
    float before = cur;
    cur = Mathf::SmoothDamp(cur, 1000.0f, vel, 0.5f, maxSpeed, dt);
    // Speed is measured from the distance covered, so the limit is tested on the motion itself and
    // not just on the reported velocity.
    float speed = (cur - before) / dt;
    ASSERT_LE(speed, maxSpeed * 1.001f) << "step " << i;
    ASSERT_LE(std::fabs(vel), maxSpeed * 1.001f);
    fastest = std::max(fastest, speed);
  }
  // The lower bounds here and below make sure the value travels near the limit, as one that barely
  // moved would pass the upper checks.
  EXPECT_GT(fastest, maxSpeed * 0.9f);
  EXPECT_LE(cur, maxSpeed * 10.0f);  // 10 s at most maxSpeed
  EXPECT_GT(cur, maxSpeed * 10.0f * 0.9f);
}

TEST(MathfSmoothDamp, DefaultDeltaTimeHook) {
  float v1 = 0.0f, v2 = 0.0f;
  // The hook is shared by the whole test program, so the fallback of 1/60 s can be tested only
  // while none is set.
  ASSERT_EQ(Mathf::defaultDeltaTime, nullptr);
  EXPECT_EQ(Mathf::SmoothDamp(0.0f, 10.0f, v1, 0.3f), Mathf::SmoothDamp(0.0f, 10.0f, v2, 0.3f, Mathf::Infinity, 1.0f / 60.0f));
  EXPECT_EQ(v1, v2);
  Mathf::defaultDeltaTime = [] { return 0.1f; };
  // Each call changes its velocity, so both must start from 0 again for the next pair to be
  // comparable.
  v1 = v2 = 0.0f;
  EXPECT_EQ(Mathf::SmoothDamp(0.0f, 10.0f, v1, 0.3f, 4.0f), Mathf::SmoothDamp(0.0f, 10.0f, v2, 0.3f, 4.0f, 0.1f));
  EXPECT_EQ(v1, v2);
  v1 = v2 = 0.0f;
  EXPECT_EQ(Mathf::SmoothDampAngle(0.0f, 10.0f, v1, 0.3f), Mathf::SmoothDampAngle(0.0f, 10.0f, v2, 0.3f, Mathf::Infinity, 0.1f));
  // Without this, later calls that leave out the delta time would keep using 0.1 s.
  Mathf::defaultDeltaTime = nullptr;
}

// With no time passed, a velocity worked out as distance over time would be 0 / 0. Position and
// velocity must both come back as they went in.
TEST(MathfSmoothDamp, ZeroDeltaTimeChangesNothing) {
  float vel = 3.0f;
  EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, vel, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
  EXPECT_EQ(vel, 3.0f);
  EXPECT_FALSE(std::isnan(vel));
}

TEST(MathfSmoothDamp, AngleGoesTheShortWayAcross360) {
  float cur = 350.0f, vel = 0.0f;
  float prev = cur;
  for (int i = 1; i <= 1000; ++i) {
    cur = Mathf::SmoothDampAngle(cur, 10.0f, vel, 0.2f, Mathf::Infinity, 1.0f / 2000.0f);
    // 350 -> 10 is the spring towards 370.
    if (i % 100 == 0) {
      // The 1000 steps of 1/2000 s cover 0.5 s. The angle is compared unwrapped, so it may pass
      // 360 on its way to 370.
      ASSERT_NEAR(cur, ClosedFormSpring(350.0, 0.0, 370.0, 0.2, i / 2000.0).x, 2e-3);
    }
    ASSERT_GE(cur, prev) << "went the long way round";
    ASSERT_LE(cur, 370.0f) << "overshot";
    prev = cur;
  }
  for (int i = 0; i < 600; ++i) cur = Mathf::SmoothDampAngle(cur, 10.0f, vel, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
  // The angle settles near 370, which Repeat brings back to 10.
  EXPECT_NEAR(Mathf::Repeat(cur, 360.0f), 10.0f, 1e-3f);
  EXPECT_GT(vel, -1e-3f);
  // And back the other way: 10 -> 350 decreases through 0.
  cur = 10.0f;
  vel = 0.0f;
  for (int i = 0; i < 300; ++i) cur = Mathf::SmoothDampAngle(cur, 350.0f, vel, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
  // The short way to 350 leads down through 0, so the value settles at -10, the same direction as
  // 350.
  EXPECT_NEAR(cur, -10.0f, 1e-3f);
}
