/*
 * Checks the two-, three- and four-component vector types: their memory size, constants,
 * arithmetic, geometry helpers and conversions to one another and to glm. Many cases pin down what
 * happens on awkward input, such as zero-length, parallel or opposite vectors and interpolation
 * factors outside 0 to 1. The smoothing tests feed the position and velocity of one step into the
 * next, so their loops must run in sequence. The tests themselves are independent of one another.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using mathtest::Near;

// The size checks rule out padding, so each vector is exactly its floats and an array of them is
// tightly packed.
static_assert(sizeof(Vector3) == 3 * sizeof(float));
static_assert(sizeof(Vector2) == 2 * sizeof(float));
static_assert(sizeof(Vector4) == 4 * sizeof(float));
// These also require Cross, + and == to work in constant expressions. The cross formula gives x
// cross y = z, which is left-handed when y is up and z points forward.
static_assert(Vector3::Cross(Vector3::right, Vector3::up) == Vector3::forward, "left-handed");
static_assert(Vector3::zero + Vector3::one == Vector3::one);

TEST(Vector3, ConstantsAreLeftHandedYUpZForward) {
  EXPECT_EQ(Vector3::up, Vector3(0, 1, 0));
  EXPECT_EQ(Vector3::down, Vector3(0, -1, 0));
  EXPECT_EQ(Vector3::right, Vector3(1, 0, 0));
  EXPECT_EQ(Vector3::left, Vector3(-1, 0, 0));
  EXPECT_EQ(Vector3::forward, Vector3(0, 0, 1));
  EXPECT_EQ(Vector3::back, Vector3(0, 0, -1));
  EXPECT_EQ(Vector3::one, Vector3(1, 1, 1));
  EXPECT_EQ(Vector3::zero, Vector3());
  EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
  EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
  // The three products follow the cycle right, up, forward. Swapping the operands of any one of
  // them would negate the result.
  EXPECT_EQ(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);
}

TEST(Vector3, Arithmetic) {
  Vector3 a(1, 2, 3), b(4, 5, 6);
  EXPECT_EQ(a + b, Vector3(5, 7, 9));
  EXPECT_EQ(b - a, Vector3(3, 3, 3));
  EXPECT_EQ(a * 2.0f, Vector3(2, 4, 6));
  EXPECT_EQ(2.0f * a, Vector3(2, 4, 6));
  // A vector times a vector works per component. It is neither the dot nor the cross product.
  EXPECT_EQ(a * b, Vector3(4, 10, 18));
  EXPECT_EQ(b / a, Vector3(4, 2.5f, 2));
  EXPECT_EQ(a / 2.0f, Vector3(0.5f, 1, 1.5f));
  EXPECT_EQ(-a, Vector3(-1, -2, -3));
  Vector3 c = a;
  c += b;
  EXPECT_EQ(c, Vector3(5, 7, 9));
  c -= b;
  EXPECT_EQ(c, a);
  c *= 3.0f;
  EXPECT_EQ(c, Vector3(3, 6, 9));
  c /= 3.0f;
  EXPECT_EQ(c, a);
  EXPECT_EQ(a[0], 1.0f);
  EXPECT_EQ(a[1], 2.0f);
  EXPECT_EQ(a[2], 3.0f);
  // Indexing yields a reference, so writing through it changes the named member.
  c[1] = 7.0f;
  EXPECT_EQ(c.y, 7.0f);
  EXPECT_EQ(Vector3::Scale(a, b), Vector3(4, 10, 18));
  c = a;
  // The member form changes c in place, while the static form above returns a new vector.
  c.Scale(b);
  EXPECT_EQ(c, Vector3(4, 10, 18));
  EXPECT_EQ(Vector3::Dot(a, b), 32.0f);
}

TEST(Vector3, EqualityIsApproximate) {
  // A gap of 1e-6 counts as equal and one of 1e-4 does not, so the tolerance lies between them.
  EXPECT_TRUE(Vector3(1, 0, 0) == Vector3(1.000001f, 0, 0));
  EXPECT_FALSE(Vector3(1, 0, 0) != Vector3(1.000001f, 0, 0));
  EXPECT_FALSE(Vector3(1, 0, 0) == Vector3(1.0001f, 0, 0));
  EXPECT_TRUE(Vector3(1, 0, 0) != Vector3(1.0001f, 0, 0));
}

TEST(Vector3, MagnitudeAndNormalize) {
  Vector3 v(3, 0, 4);
  EXPECT_FLOAT_EQ(v.magnitude(), 5.0f);
  EXPECT_FLOAT_EQ(v.sqrMagnitude(), 25.0f);
  EXPECT_EQ(v.normalized(), Vector3(0.6f, 0, 0.8f));
  v.Normalize();
  EXPECT_FLOAT_EQ(v.magnitude(), 1.0f);
  // A vector this short becomes zero instead of a unit vector, so callers cannot assume that the
  // result has length 1.
  EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero);
  EXPECT_EQ(Vector3::Normalize(Vector3(0, 2, 0)), Vector3::up);
  EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
}

TEST(Vector3, Angles) {
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward, Vector3::right), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward, Vector3::back), 180.0f);
  EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3(1, 0, 1)), 45.0f, 1e-4f);
  // A zero vector has no direction, and the angle is defined as 0 rather than NaN.
  EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::right), 0.0f);
  // Lengths do not affect the angle. The exact 0 also needs the cosine kept from rounding above 1,
  // where an arccosine gives NaN.
  EXPECT_EQ(Vector3::Angle(Vector3::right, Vector3::right * 5.0f), 0.0f);
  // Left-handed: turning from forward to right is clockwise seen from above, positive about up.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::right, Vector3::forward, Vector3::up), -90.0f);
  // Reversing the axis reverses the sign, as if the turn were seen from below.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::down), -90.0f);
}

TEST(Vector3, LerpMoveTowardsClamp) {
  Vector3 a(0, 0, 0), b(10, 20, 30);
  EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(5, 10, 15));
  EXPECT_EQ(Vector3::Lerp(a, b, 1.5f), b);
  EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
  EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), Vector3(20, 40, 60));
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(10, 0, 0), 3.0f), Vector3(3, 0, 0));
  // The step of 3 is longer than the distance of 1, so the result is the target itself. The next
  // case starts at distance 0, where there is no direction to move in.
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(1, 0, 0), 3.0f), Vector3(1, 0, 0));
  EXPECT_EQ(Vector3::MoveTowards(Vector3::one, Vector3::one, 3.0f), Vector3::one);
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 10, 0), 2.0f), Vector3(0, 2, 0));
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 1, 0), 2.0f), Vector3(0, 1, 0));
  EXPECT_EQ(Vector3::Min(Vector3(1, 5, 3), Vector3(4, 2, 6)), Vector3(1, 2, 3));
  EXPECT_EQ(Vector3::Max(Vector3(1, 5, 3), Vector3(4, 2, 6)), Vector3(4, 5, 6));
}

TEST(Vector3, ProjectAndReflect) {
  // The vector projected onto need not be unit length: the dot product 8 over the squared length 4
  // gives 2, and 2 * (0, 2, 0) is (0, 4, 0).
  EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3(0, 2, 0)), Vector3(0, 4, 0));
  EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3::zero), Vector3::zero);
  EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3::up), Vector3(3, 0, 5));
  EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0));
  // The dot product with the normal is -2, so subtracting twice that along the normal adds (0, 0,
  // -4) to (0, 0, 2).
  EXPECT_EQ(Vector3::Reflect(Vector3(0, 0, 2), Vector3::back), Vector3(0, 0, -2));
}

TEST(Vector3, Slerp) {
  Vector3 r = Vector3::Slerp(Vector3::forward, Vector3::right * 2.0f, 0.5f);
  // Direction and length are blended separately: the direction turns 45 degrees and the length
  // goes halfway from 1 to 2, to 1.5.
  EXPECT_TRUE(Near(r, Vector3(1, 0, 1).normalized() * 1.5f, 1e-5f)) << r;
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::forward, Vector3::right, 2.0f), Vector3::right));
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::forward, Vector3::right, 0.0f), Vector3::forward));
  // Opposite vectors do not define a plane to turn in, so only the unit length and the right angle
  // to the start are checked.
  Vector3 half = Vector3::Slerp(Vector3::forward, Vector3::back, 0.5f);
  EXPECT_NEAR(half.magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(half, Vector3::forward), 0.0f, 1e-5f);
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::up, Vector3::up * 3.0f, 0.5f), Vector3::up * 2.0f));
}

TEST(Vector3, SmoothDampMatchesTheScalarFormOnOneAxis) {
  // The y and z values start on target, so they must stay there exactly while x moves. The
  // velocity starts at zero and is updated by each call.
  Vector3 cur(0, 2, -1), vel;
  float sx = 0.0f, sv = 0.0f;
  const Vector3 target(10, 2, -1);
  for (int i = 0; i < 200; ++i) {
    cur = Vector3::SmoothDamp(cur, target, vel, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
    sx = Mathf::SmoothDamp(sx, 10.0f, sv, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
    ASSERT_FLOAT_EQ(cur.x, sx);
    ASSERT_FLOAT_EQ(vel.x, sv);
    ASSERT_EQ(cur.y, 2.0f);
    ASSERT_EQ(cur.z, -1.0f);
  }
}

TEST(Vector3, SmoothDampReachesTheTargetWithoutOvershootAndRespectsMaxSpeed) {
  const Vector3 start(0, 0, 0), target(3, -4, 12);
  Vector3 cur = start, vel;
  float prevDist = Vector3::Distance(cur, target);
  for (int i = 0; i < 600; ++i) {
    cur = Vector3::SmoothDamp(cur, target, vel, 0.25f, Mathf::Infinity, 1.0f / 60.0f);
    float d = Vector3::Distance(cur, target);
    ASSERT_LE(d, prevDist + 1e-6f);
    // Both checks measure position along the line from target to start, scaled by its length of
    // 13. It begins at 169, must not exceed that by moving backwards, and must not drop below 0 by
    // passing the target.
    ASSERT_LE(Vector3::Dot(cur - target, start - target), 1e-4f + Vector3::Dot(start - target, start - target));
    ASSERT_GE(Vector3::Dot(cur - target, start - target), -1e-6f) << "overshot at step " << i;
    prevDist = d;
  }
  // 600 steps make 10 seconds, or 40 times the smoothing time, long enough to settle.
  EXPECT_TRUE(Near(cur, target, 1e-3f));

  cur = Vector3::zero;
  // The velocity left from the first run would otherwise carry into this one.
  vel = Vector3::zero;
  const float maxSpeed = 2.0f, dt = 0.02f;
  for (int i = 0; i < 500; ++i) {
    Vector3 before = cur;
    cur = Vector3::SmoothDamp(cur, Vector3(100, 100, 0), vel, 0.4f, maxSpeed, dt);
    // At 2 units per second for 10 seconds, cur covers at most about 20 of the 141 units to the
    // target, so it is still on its way when the loop ends. The 0.1 percent allows for rounding.
    ASSERT_LE(Vector3::Distance(before, cur) / dt, maxSpeed * 1.001f);
  }
  // A large jump from above with a huge dt is clamped to the target, velocity zeroed.
  vel = Vector3(0, -50, 0);
  cur = Vector3::SmoothDamp(Vector3(0, 1, 0), Vector3::zero, vel, 0.05f, Mathf::Infinity, 0.5f);
  EXPECT_EQ(cur, Vector3::zero);
  EXPECT_EQ(vel, Vector3::zero);
}

TEST(Vector3, Conversions) {
  Vector2 v2(1, 2);
  Vector3 v3 = v2;
  EXPECT_EQ(v3, Vector3(1, 2, 0));
  Vector2 back = Vector3(4, 5, 6);
  EXPECT_EQ(back, Vector2(4, 5));
  // The implicit conversion sets w to 0, so a matrix would not translate the result. A point needs
  // the constructor that takes w, with 1.
  Vector4 v4 = Vector3(1, 2, 3);
  EXPECT_EQ(v4, Vector4(1, 2, 3, 0));
  // Going back drops w without dividing by it.
  Vector3 from4 = Vector4(1, 2, 3, 4);
  EXPECT_EQ(from4, Vector3(1, 2, 3));
  EXPECT_EQ(Vector3::FromGlm(Vector3(7, 8, 9).ToGlm()), Vector3(7, 8, 9));
  EXPECT_EQ(Vector3(1, 2), Vector3(1, 2, 0));
}

TEST(Vector2, Basics) {
  EXPECT_EQ(Vector2::up, Vector2(0, 1));
  EXPECT_EQ(Vector2::right, Vector2(1, 0));
  EXPECT_EQ(Vector2::left + Vector2::down, Vector2(-1, -1));
  EXPECT_EQ(Vector2::one * 2.0f, Vector2(2, 2));
  EXPECT_EQ(Vector2(1, 2) * Vector2(3, 4), Vector2(3, 8));
  EXPECT_EQ(Vector2(3, 8) / Vector2(3, 4), Vector2(1, 2));
  EXPECT_FLOAT_EQ(Vector2(3, 4).magnitude(), 5.0f);
  EXPECT_EQ(Vector2(3, 4).normalized(), Vector2(0.6f, 0.8f));
  EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::right, Vector2::up), 90.0f);
  // In 2D the positive direction is counterclockwise, from right to up, and no axis is passed.
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f);
  EXPECT_EQ(Vector2::Lerp(Vector2::zero, Vector2(2, 4), 3.0f), Vector2(2, 4));
  EXPECT_EQ(Vector2::MoveTowards(Vector2::zero, Vector2(0, 10), 1.0f), Vector2(0, 1));
  EXPECT_EQ(Vector2::Reflect(Vector2(1, -1), Vector2::up), Vector2(1, 1));
  // The perpendicular is a counterclockwise quarter turn, in line with the sign of SignedAngle.
  EXPECT_EQ(Vector2::Perpendicular(Vector2::right), Vector2::up);
  EXPECT_EQ(Vector2::ClampMagnitude(Vector2(0, 3), 1.0f), Vector2::up);
  EXPECT_EQ(Vector2::Min(Vector2(1, 5), Vector2(3, 2)), Vector2(1, 2));
  EXPECT_EQ(Vector2::Max(Vector2(1, 5), Vector2(3, 2)), Vector2(3, 5));
  EXPECT_FLOAT_EQ(Vector2::Dot(Vector2(1, 2), Vector2(3, 4)), 11.0f);
  EXPECT_FLOAT_EQ(Vector2::Distance(Vector2(1, 1), Vector2(4, 5)), 5.0f);
  // Declared outside the loop because SmoothDamp reads and updates it from step to step.
  Vector2 vel;
  Vector2 p = Vector2::zero;
  for (int i = 0; i < 600; ++i) p = Vector2::SmoothDamp(p, Vector2(5, -5), vel, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
  EXPECT_TRUE(Near(p, Vector2(5, -5), 1e-3f));
}

TEST(Vector4, Basics) {
  Vector4 a(1, 2, 3, 4), b(2, 3, 4, 5);
  EXPECT_EQ(a + b, Vector4(3, 5, 7, 9));
  EXPECT_EQ(b - a, Vector4::one);
  EXPECT_EQ(a * 2.0f, Vector4(2, 4, 6, 8));
  EXPECT_FLOAT_EQ(Vector4::Dot(a, b), 40.0f);
  EXPECT_FLOAT_EQ(Vector4(1, 1, 1, 1).magnitude(), 2.0f);
  // The factor is clamped, so 2 stops at b instead of going beyond it.
  EXPECT_EQ(Vector4::Lerp(a, b, 2.0f), b);
  EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1.0f), Vector4(1, 2, 3, 1));
  EXPECT_EQ(a[3], 4.0f);
  EXPECT_EQ(Vector4::FromGlm(a.ToGlm()), a);
}
