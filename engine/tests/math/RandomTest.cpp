/*
 * Checks that the random sequence is fixed by its seed, that a saved state resumes it, and that
 * the range, shape and color samplers stay within their bounds. The generator state is shared
 * through static calls, so each test starts with InitState and is unaffected by draws made
 * earlier. Within a test the order of draws matters, because a draw moves the state on for the
 * ones after it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "MathTestUtil.h"
#include "engine/math/Random.h"

using engine::Random;
using engine::Vector2;
using engine::Vector3;

TEST(Random, SameSeedSameSequence) {
  Random::InitState(42);
  std::vector<float> first;
  for (int i = 0; i < 200; ++i) first.push_back(Random::value());
  std::vector<int> firstInts;
  for (int i = 0; i < 200; ++i) firstInts.push_back(Random::Range(0, 1000));
  Vector3 firstSphere = Random::insideUnitSphere();

  Random::InitState(42);
  // The replay repeats the same calls in the same order and number as the first pass. One extra
  // draw would shift everything after it.
  for (int i = 0; i < 200; ++i) ASSERT_EQ(Random::value(), first[i]) << i;
  for (int i = 0; i < 200; ++i) ASSERT_EQ(Random::Range(0, 1000), firstInts[i]) << i;
  Vector3 s = Random::insideUnitSphere();
  // Components are compared one by one because Vector3 equality is approximate and would let small
  // differences through.
  EXPECT_EQ(s.x, firstSphere.x);
  EXPECT_EQ(s.y, firstSphere.y);
  EXPECT_EQ(s.z, firstSphere.z);

  Random::InitState(43);
  int same = 0;
  for (int i = 0; i < 200; ++i) same += Random::value() == first[i];
  // Two seeds may give a few equal values by chance, so a handful is allowed.
  EXPECT_LT(same, 5);
}

TEST(Random, KnownSequenceForSeed) {
  // xoshiro128** seeded through splitmix64: integer-only, so these hold on every platform and
  // compiler. Changing them changes every seeded run (replays, bots, tests) of the game.
  Random::InitState(12345);
  EXPECT_EQ(Random::NextUInt(), 2314518269u);
  EXPECT_EQ(Random::NextUInt(), 2498321016u);
  EXPECT_EQ(Random::NextUInt(), 2055377852u);
  EXPECT_EQ(Random::NextUInt(), 4042509560u);
  Random::InitState(0);
  EXPECT_FLOAT_EQ(Random::value(), 0.87025481f);
  // This value depends on the value() call before it having used up its draw.
  EXPECT_EQ(Random::Range(0, 100), 60);
}

TEST(Random, StateSaveAndRestore) {
  Random::InitState(7);
  // One draw is made first so that the saved state lies inside the sequence, not at its seeded
  // start.
  Random::value();
  Random::State saved = Random::GetState();
  std::vector<float> run;
  for (int i = 0; i < 50; ++i) run.push_back(Random::Range(-5.0f, 5.0f));
  Random::SetState(saved);
  EXPECT_EQ(Random::GetState(), saved);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(Random::Range(-5.0f, 5.0f), run[i]);
}

TEST(Random, IntRangeNeverReturnsMax) {
  Random::InitState(99);
  std::set<int> seen;
  for (int i = 0; i < 100000; ++i) {
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 3u);
  for (int i = 0; i < 10000; ++i) {
    int v = Random::Range(-10, -5);
    ASSERT_GE(v, -10);
    ASSERT_LT(v, -5);
  }
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(Random::Range(4, 5), 4);
  // An empty or reversed integer range returns its first argument.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 3), 5);
  for (int i = 0; i < 1000; ++i) {
    // The width of this range is 2^32 - 1, which does not fit in an int, so signed subtraction
    // would overflow.
    int v = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
}

TEST(Random, FloatRangeAndValue) {
  Random::InitState(5);
  // Each starts at the opposite end of the interval so that the draws can move it.
  float lo = 1.0f, hi = 0.0f;
  for (int i = 0; i < 100000; ++i) {
    float v = Random::value();
    ASSERT_GE(v, 0.0f);
    // The float forms may return their upper bound, unlike the integer range.
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    float r = Random::Range(-2.0f, 3.0f);
    ASSERT_GE(r, -2.0f);
    ASSERT_LE(r, 3.0f);
    // Reversed float bounds cover the same interval, whereas reversed integer bounds give back the
    // first argument.
    float rev = Random::Range(3.0f, -2.0f);
    ASSERT_GE(rev, -2.0f);
    ASSERT_LE(rev, 3.0f);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, GeometricSamplers) {
  Random::InitState(11);
  Vector3 sum;
  float maxLen = 0.0f;
  for (int i = 0; i < 20000; ++i) {
    Vector3 p = Random::insideUnitSphere();
    ASSERT_LE(p.magnitude(), 1.0f + 1e-6f);
    maxLen = std::max(maxLen, p.magnitude());
    sum += p;
    Vector3 s = Random::onUnitSphere();
    ASSERT_NEAR(s.magnitude(), 1.0f, 1e-5f);
    Vector2 c = Random::insideUnitCircle();
    ASSERT_LE(c.magnitude(), 1.0f + 1e-6f);
    engine::Quaternion q = Random::rotationUniform();
    ASSERT_NEAR(engine::Quaternion::Dot(q, q), 1.0f, 1e-5f);
    engine::Quaternion q2 = Random::rotation();
    ASSERT_NEAR(engine::Quaternion::Dot(q2, q2), 1.0f, 1e-5f);
  }
  // About 14 percent of a ball's volume lies beyond radius 0.95 (1 - 0.95^3), so 20000 even draws
  // will reach it.
  EXPECT_GT(maxLen, 0.95f);
  // Evenly spread points cancel out, so a mean far from the origin would show a bias to one side.
  EXPECT_LT((sum / 20000.0f).magnitude(), 0.05f);
}

TEST(Random, ColorHSV) {
  Random::InitState(3);
  for (int i = 0; i < 1000; ++i) {
    engine::Color c = Random::ColorHSV();
    ASSERT_EQ(c.a, 1.0f);
    ASSERT_GE(c.r, 0.0f);
    ASSERT_LE(c.r, 1.0f);
    ASSERT_GE(c.g, 0.0f);
    ASSERT_LE(c.b, 1.0f);
    // With minimum equal to maximum in each pair nothing is left to chance: hue 0 at full
    // saturation and value is red, with alpha 0.5.
    engine::Color d = Random::ColorHSV(0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.5f);
    ASSERT_TRUE(mathtest::Near(d, engine::Color(1, 0, 0, 0.5f)));
  }
}
