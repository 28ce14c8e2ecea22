/*
 * Checks that quaternions rotate the way the engine's left-handed, y-up, z-forward axes require,
 * and that Euler angles, axis-angle, look directions and interpolation agree with one another.
 * Most checks compare rotations or rotated vectors instead of raw components, since q and -q
 * describe the same rotation and one rotation has many Euler triples. The random-table test seeds
 * the shared generator itself before drawing, so no test depends on another having run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "MathTestUtil.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;
using mathtest::Near;
using mathtest::SameRotation;

TEST(Quaternion, LeftHandedRotations) {
  // +Y turns forward to the right (clockwise seen from above).
  EXPECT_EQ(Quaternion::Euler(0, 90, 0) * Vector3::forward, Vector3::right);
  // +X tips forward down.
  EXPECT_EQ(Quaternion::Euler(90, 0, 0) * Vector3::forward, Vector3::down);
  // The same quarter turn seen from the other axis: as forward tips down, up swings to forward.
  EXPECT_EQ(Quaternion::Euler(90, 0, 0) * Vector3::up, Vector3::forward);
  // +Z rolls right to up.
  EXPECT_EQ(Quaternion::Euler(0, 0, 90) * Vector3::right, Vector3::up);
  EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::up) * Vector3::forward, Vector3::right);
  EXPECT_EQ(Quaternion::Euler(0, 180, 0) * Vector3::forward, Vector3::back);
  EXPECT_EQ(Quaternion::identity * Vector3(1, 2, 3), Vector3(1, 2, 3));
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
  const Vector3 angles[] = {{10, 20, 30}, {-45, 120, 200}, {80, -10, 5}, {33, 44, 55}};
  for (const Vector3& e : angles) {
    // The rightmost factor reaches the vector first, so this product applies z, then x, then y.
    Quaternion expected = Quaternion::AngleAxis(e.y, Vector3::up) * Quaternion::AngleAxis(e.x, Vector3::right) *
                          Quaternion::AngleAxis(e.z, Vector3::forward);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), expected, 1e-3f)) << e;
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e.x, e.y, e.z), expected, 1e-3f)) << e;
    // Same as applying the three in order to a vector.
    Vector3 v(0.3f, -0.7f, 0.2f);
    Vector3 stepwise = Quaternion::AngleAxis(e.y, Vector3::up) *
                       (Quaternion::AngleAxis(e.x, Vector3::right) * (Quaternion::AngleAxis(e.z, Vector3::forward) * v));
    EXPECT_TRUE(Near(Quaternion::Euler(e) * v, stepwise, 1e-5f));
  }
}

TEST(Quaternion, EulerAnglesRoundTripAndReadBackIn0To360) {
  struct Case {
    Vector3 in;
    Vector3 expected;  // the canonical read-back
  };
  // The expected x stays within 90 degrees of level, as 0 to 90 or 270 to 360, while y and z may
  // take the full circle. Whole turns drop out, so (370, 400, 720) reads back as (10, 40, 0). The
  // 89 and 271 rows sit just inside the limits of x.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{370, 400, 720}, {10, 40, 0}},
      {{45, 135, 225}, {45, 135, 225}},
      {{80, 190, 300}, {80, 190, 300}},
      {{89, 10, 20}, {89, 10, 20}},
      {{271, 5, 5}, {271, 5, 5}},
      {{0, -90, 0}, {0, 270, 0}},
      {{0, 0, -1}, {0, 0, 359}},
      {{-89.5f, 359.5f, 0.5f}, {270.5f, 359.5f, 0.5f}},
      {{100, 0, 0}, {80, 180, 180}},  // x beyond 90 reads back as the equivalent (180 - x, y + 180, z + 180)
      {{-720, 360, 1080}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Quaternion q = Quaternion::Euler(c.in);
    Vector3 e = q.eulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f) << c.in;
      // The upper bound is strict. Adding 360 to a tiny negative angle such as -1e-6 rounds to
      // exactly 360 in float, and that has to come back as 0.
      EXPECT_LT(e[i], 360.0f) << c.in;
      // DeltaAngle measures around the circle, so a read-back of 359.999 counts as close to an
      // expected 0, where plain subtraction would give almost 360.
      EXPECT_NEAR(Mathf::DeltaAngle(e[i], c.expected[i]), 0.0f, 2e-3f) << c.in << " -> " << e;
    }
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 1e-2f)) << c.in << " -> " << e;
  }
}

TEST(Quaternion, EulerAnglesGimbalCases) {
  // With x at 90 or -90 the y and z turns share one axis, so only their combination can be
  // recovered. The loop therefore compares rotations and pitch, not the input angles. The 89.999
  // row comes close to the pole without reaching it.
  const Vector3 cases[] = {{90, 0, 0},   {90, 30, 0},  {90, 30, 40},  {-90, 10, 20},
                           {270, 10, 20}, {90, 0, 45}, {-90, 200, 100}, {89.999f, 20, 30}};
  for (const Vector3& in : cases) {
    Quaternion q = Quaternion::Euler(in);
    Vector3 e = q.eulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f) << in;
      EXPECT_LT(e[i], 360.0f) << in;
    }
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 2e-2f)) << in << " -> " << e;
    // This maps a pitch of 270 to -90, so one absolute value covers both poles.
    float pitch = Mathf::DeltaAngle(0.0f, e.x);
    // The sine of the pitch is almost flat near the pole, so float rounding costs more angle here
    // than elsewhere, hence the wider tolerance.
    EXPECT_NEAR(std::fabs(pitch), 90.0f, 2e-2f) << in << " -> " << e;
  }
  // At exactly +-90 the roll reads back as 0 and the yaw carries y - z (or y + z).
  Vector3 e = Quaternion::Euler(90, 30, 40).eulerAngles();
  EXPECT_NEAR(e.x, 90.0f, 1e-2f);
  EXPECT_EQ(e.z, 0.0f);
  // At +90 the yaw is 30 - 40 = -10, which is 350 on the circle.
  EXPECT_NEAR(Mathf::DeltaAngle(e.y, 350.0f), 0.0f, 1e-2f);
  e = Quaternion::Euler(-90, 30, 40).eulerAngles();
  EXPECT_NEAR(e.x, 270.0f, 1e-2f);
  EXPECT_EQ(e.z, 0.0f);
  // At -90 the two turns add instead: 30 + 40 = 70.
  EXPECT_NEAR(Mathf::DeltaAngle(e.y, 70.0f), 0.0f, 1e-2f);
}

TEST(Quaternion, EulerAnglesRoundTripRandomTable) {
  // A fixed seed gives the same 2000 inputs on each run, so a failure can be reproduced.
  engine::Random::InitState(1234);
  for (int i = 0; i < 2000; ++i) {
    Vector3 in(engine::Random::Range(-720.0f, 720.0f), engine::Random::Range(-720.0f, 720.0f),
               engine::Random::Range(-720.0f, 720.0f));
    Quaternion q = Quaternion::Euler(in);
    Vector3 e = q.eulerAngles();
    for (int k = 0; k < 3; ++k) {
      // ASSERT ends the test at the first bad row instead of reporting up to thousands of them.
      ASSERT_GE(e[k], 0.0f);
      ASSERT_LT(e[k], 360.0f);
    }
    ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q, 1e-2f)) << in << " -> " << e;
    ASSERT_TRUE(SameRotation(Quaternion::Euler(e).normalized(), q, 1e-2f));
  }
}

TEST(Quaternion, ProductAndInverse) {
  Quaternion a = Quaternion::Euler(10, 20, 30), b = Quaternion::Euler(-40, 5, 60);
  Vector3 v(1, 2, 3);
  EXPECT_TRUE(Near((a * b) * v, a * (b * v), 1e-5f));
  // Quaternion equality tests the dot product with a tolerance, so the rounding left in this
  // product is accepted.
  EXPECT_EQ(a * Quaternion::Inverse(a), Quaternion::identity);
  EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * v), v, 1e-5f));
  Quaternion c = a;
  // The compound form multiplies on the right, so c ends as a * b and b acts first on a vector.
  c *= b;
  EXPECT_EQ(c, a * b);
  EXPECT_EQ(Quaternion::identity * a, a);
}

TEST(Quaternion, AngleAndAngleAxis) {
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
  // 350 is the same heading as -10, so the angle is the short way round, 20, and not 340.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), 20.0f, 1e-3f);
  // An exact 0 is required. A dot product one float step below 1 would otherwise come out of an
  // arccosine as about 0.04 degrees.
  EXPECT_EQ(Quaternion::Angle(Quaternion::Euler(1, 2, 3), Quaternion::Euler(1, 2, 3)), 0.0f);
  // The axis passed in has length about 3.74, and the one read back has length 1.
  Quaternion q = Quaternion::AngleAxis(70.0f, Vector3(1, 2, 3));
  float angle;
  Vector3 axis;
  q.ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 70.0f, 1e-3f);
  EXPECT_TRUE(Near(axis, Vector3(1, 2, 3).normalized(), 1e-5f));
  // No rotation means no defined axis, so the result is a fixed one, right, with angle 0. Both
  // outputs are overwritten, replacing the 70 degree values from above.
  Quaternion::identity.ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_EQ(axis, Vector3::right);
  EXPECT_EQ(Quaternion::AngleAxis(30.0f, Vector3::zero), Quaternion::identity);
  EXPECT_FLOAT_EQ(Quaternion::Dot(Quaternion::identity, Quaternion::identity), 1.0f);
}

TEST(Quaternion, EqualityIsDotCloseToOne) {
  Quaternion q = Quaternion::Euler(10, 20, 30);
  // A difference of 0.01 degrees changes the dot product by about 4e-9, below float resolution at
  // 1. One degree changes it by about 4e-5, which is enough to compare unequal.
  EXPECT_TRUE(q == Quaternion::Euler(10, 20, 30.01f));
  EXPECT_FALSE(q == Quaternion::Euler(10, 20, 31));
  EXPECT_TRUE(q != Quaternion::Euler(10, 20, 31));
  // The negated quaternion is the same rotation, yet its dot product with q is -1, so == reports a
  // difference.
  EXPECT_FALSE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));  // as the usual engine
}

TEST(Quaternion, Normalize) {
  Quaternion q(0, 2, 0, 2);
  // Dividing (0, 2, 0, 2) by its length gives about (0, 0.707, 0, 0.707), the half-angle form of
  // 90 degrees about Y.
  EXPECT_NEAR(Quaternion::Dot(q.normalized(), q.normalized()), 1.0f, 1e-6f);
  q.Normalize();
  EXPECT_EQ(q, Quaternion::Euler(0, 90, 0));
  // A zero quaternion has no direction to keep, so it becomes the identity rather than NaN.
  EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity);
}

TEST(Quaternion, LookRotation) {
  EXPECT_EQ(Quaternion::LookRotation(Vector3::forward), Quaternion::identity);
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::back), Quaternion::Euler(0, 180, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::down), Quaternion::Euler(90, 0, 0)));
  // A zero direction yields the identity too, so the caller gets a usable rotation but no sign
  // that the input was empty.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);

  // None of these is vertical, so the default up direction fixes the roll: the right axis stays
  // level and up keeps a positive y.
  const Vector3 dirs[] = {{1, 2, 3}, {-4, 0.5f, 1}, {0, -1, -1}, {0.1f, 0, -5}};
  for (const Vector3& d : dirs) {
    Quaternion q = Quaternion::LookRotation(d);
    EXPECT_TRUE(Near(q * Vector3::forward, d.normalized(), 1e-5f)) << d;
    Vector3 up = q * Vector3::up;
    EXPECT_NEAR(Vector3::Dot(up, d.normalized()), 0.0f, 1e-5f);
    EXPECT_GT(up.y, 0.0f);
    EXPECT_NEAR((q * Vector3::right).y, 0.0f, 1e-5f) << "no roll";
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
  // A custom up: looking forward with right as up rolls by -90 about Z.
  Quaternion rolled = Quaternion::LookRotation(Vector3::forward, Vector3::right);
  EXPECT_TRUE(Near(rolled * Vector3::up, Vector3::right, 1e-5f));
  EXPECT_TRUE(Near(rolled * Vector3::forward, Vector3::forward, 1e-5f));
  // Forward parallel to up still looks where asked.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up, 1e-5f));
  // Here the cross product of forward and up vanishes, so the roll has to come from elsewhere and
  // only the forward direction is checked. The length of 3 also shows that the input need not be
  // normalized.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::down * 3.0f) * Vector3::forward, Vector3::down, 1e-5f));
}

TEST(Quaternion, FromToRotation) {
  EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::forward, Vector3::right) * Vector3::forward, Vector3::right));
  // Opposite vectors have a zero cross product and infinitely many valid axes, so the test checks
  // where the vector lands and not which axis was used.
  EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::forward, Vector3::back) * Vector3::forward, Vector3::back));
  EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::up, Vector3::down) * Vector3::up, Vector3::down));
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::up, Vector3::up * 2.0f), Quaternion::identity);
  Vector3 a(1, 2, 3), b(-3, 1, 0.5f);
  Quaternion q = Quaternion::FromToRotation(a, b);
  EXPECT_TRUE(Near(q * a.normalized(), b.normalized(), 1e-5f));
  // The turn is no larger than the angle between a and b, about 87.6 degrees, which means that no
  // extra twist is added.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(a, b), 1e-2f);
}

TEST(Quaternion, LerpClampsAndNormalises) {
  Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
  EXPECT_EQ(Quaternion::Lerp(a, b, 2.0f), b);
  EXPECT_EQ(Quaternion::Lerp(a, b, -1.0f), a);
  Quaternion mid = Quaternion::Lerp(a, b, 0.5f);
  EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-6f);
  // At the midpoint a normalized linear blend matches the spherical one by symmetry, so the exact
  // 45 degrees can be expected.
  EXPECT_TRUE(SameRotation(mid, Quaternion::Euler(0, 45, 0), 1e-3f));
  // Shortest path even when b is given with the other sign.
  Quaternion negB(-b.x, -b.y, -b.z, -b.w);
  // The dot product of a and negB is about -0.707. Without a sign flip the blend would go the long
  // way round.
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0), 1e-3f));
  Quaternion un = Quaternion::LerpUnclamped(a, b, 1.5f);
  EXPECT_NEAR(Quaternion::Dot(un, un), 1.0f, 1e-6f);
  // A normalized linear blend extrapolated to 1.5 gives about 124 degrees rather than 135, so only
  // growth past 90 is required.
  EXPECT_GT(Quaternion::Angle(a, un), 90.0f);
}

TEST(Quaternion, SlerpAndRotateTowards) {
  Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 120, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 30, 0), 1e-3f));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 3.0f), b, 1e-3f));
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, Quaternion::Euler(0, 60, 0), 2.0f), b, 1e-2f));
  // The ends are almost equal, where dividing by the sine of the angle between them would be
  // unstable.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, Quaternion::Euler(0, 0.01f, 0), 0.5f), Quaternion::Euler(0, 0.005f, 0), 1e-3f));
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 10.0f), Quaternion::Euler(0, 10, 0), 1e-3f));
  // The step is a limit in degrees. 500 exceeds the 120 available, so the result stops at b
  // instead of turning past it.
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 500.0f), b, 1e-3f));
  // With no angle left there is nothing to divide the step by, and b must come back unchanged.
  EXPECT_EQ(Quaternion::RotateTowards(b, b, 5.0f), b);
}

TEST(Quaternion, GlmConversionAgrees) {
  Quaternion q = Quaternion::Euler(12, 34, 56);
  glm::quat g = q.ToGlm();
  EXPECT_FLOAT_EQ(g.x, q.x);
  EXPECT_FLOAT_EQ(g.w, q.w);
  // Quaternion arithmetic is the same for either handedness, so glm rotates the vector to the same
  // components.
  glm::vec3 r = g * glm::vec3(1, 2, 3);
  EXPECT_TRUE(Near(Vector3::FromGlm(r), q * Vector3(1, 2, 3), 1e-5f));
  EXPECT_EQ(Quaternion::FromGlm(g), q);
}
