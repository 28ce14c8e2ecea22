/*
 * Generates pseudo-random numbers from one 128-bit state shared by all callers, and builds ranges,
 * points, rotations and colours on top of them. Every draw goes through NextUInt(), which advances
 * that state, so results after InitState() or SetState() depend on the order and kind of calls
 * that follow. At start-up the state is seeded from the clock and std::random_device unless a
 * caller has seeded it first.
 */
#include "engine/math/Random.h"

#include <chrono>
#include <cmath>
#include <random>

namespace engine {

namespace {

constexpr uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// SplitMix64 advances x by reference, so the second call yields a different pair of words.
constexpr Random::State StateFromSeed(uint64_t seed) {
  Random::State st;
  uint64_t x = seed;
  uint64_t a = SplitMix64(x), b = SplitMix64(x);
  st.s[0] = static_cast<uint32_t>(a);
  st.s[1] = static_cast<uint32_t>(a >> 32);
  st.s[2] = static_cast<uint32_t>(b);
  st.s[3] = static_cast<uint32_t>(b >> 32);
  if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0) st.s[0] = 1;  // never the all-zero state
  return st;
}

// k must be 1 to 31: with 0 the right shift would be by 32, which is undefined.
constexpr uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// constinit sets both variables before any dynamic initializer runs, so another static initializer
// can already draw or seed.
constinit Random::State g_state = StateFromSeed(0x5EED5EEDu);
constinit bool g_seededByCaller = false;

// Seeds from the environment at start-up, unless InitState ran first (another static
// initializer).
struct EntropySeeder {
  EntropySeeder() {
    if (g_seededByCaller) return;
    uint64_t seed = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    try {
      std::random_device rd;
      // If rd throws, this assignment never happens and seed keeps its clock value.
      seed ^= (static_cast<uint64_t>(rd()) << 32) ^ rd();
    } catch (...) {
      // The clock alone will do.
    }
    g_state = StateFromSeed(seed);
  }
};
EntropySeeder g_entropySeeder;

}  // namespace

void Random::InitState(uint32_t seed) {
  g_state = StateFromSeed(seed);
  g_seededByCaller = true;
}

Random::State Random::GetState() { return g_state; }

// Restoring a GetState() snapshot replays the same draws.
void Random::SetState(const State& state) {
  g_state = state;
  if ((g_state.s[0] | g_state.s[1] | g_state.s[2] | g_state.s[3]) == 0) g_state.s[0] = 1;
  g_seededByCaller = true;
}

// One xoshiro128** step. The result and t both need s[1] from before the update, so they are taken
// first. An all-zero state would map to itself and return 0 forever, hence the guards where the
// state is set.
uint32_t Random::NextUInt() {
  uint32_t* s = g_state.s;
  const uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

float Random::value() {
  // 24 random bits over 2^24 - 1: exactly 0 and exactly 1 are both reachable.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
  float t = value();
  float r = minInclusive + (maxInclusive - minInclusive) * t;
  // The bounds may come in either order, but Clamp needs them sorted. Clamping catches rounding
  // that lands just past an end.
  float lo = Mathf::Min(minInclusive, maxInclusive), hi = Mathf::Max(minInclusive, maxInclusive);
  return Mathf::Clamp(r, lo, hi);
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range returns without drawing, so the sequence does not advance.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widening first avoids signed overflow: INT_MIN to INT_MAX gives 4294967295.
  const uint32_t range = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Lemire's multiply-and-reject: unbiased.
  uint64_t m = static_cast<uint64_t>(NextUInt()) * range;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < range) {
    // This is 2^32 mod range. For range 6 it is 4, so a low of 0 to 3 is redrawn; the outer test
    // skips the division when low is already 6 or more.
    const uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      m = static_cast<uint64_t>(NextUInt()) * range;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(m >> 32));
}

namespace {

// The geometric samplers reject on exact integer arithmetic, so that the number of draws
// (and so the rest of the sequence) never depends on how a compiler contracts float maths.
// A coordinate is an odd integer in [-kR, kR]; the point is c / kR.
constexpr int64_t kR = (1 << 24) - 1;

// The top 24 bits n become 2n - kR: 0 gives -16777215 and 16777215 gives 16777215.
int64_t SignedCoordinate() { return 2 * static_cast<int64_t>(Random::NextUInt() >> 8) - kR; }

float ToUnit(int64_t c) { return static_cast<float>(c) / static_cast<float>(kR); }

float ToNormalised(int64_t c, int64_t sq) {
  return static_cast<float>(static_cast<double>(c) / std::sqrt(static_cast<double>(sq)));
}

}  // namespace

Vector3 Random::insideUnitSphere() {
  for (;;) {
    int64_t x = SignedCoordinate();
    int64_t y = SignedCoordinate();
    int64_t z = SignedCoordinate();
    if (x * x + y * y + z * z <= kR * kR) return {ToUnit(x), ToUnit(y), ToUnit(z)};
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    int64_t x = SignedCoordinate();
    int64_t y = SignedCoordinate();
    if (x * x + y * y <= kR * kR) return {ToUnit(x), ToUnit(y)};
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    int64_t x = SignedCoordinate();
    int64_t y = SignedCoordinate();
    int64_t z = SignedCoordinate();
    int64_t sq = x * x + y * y + z * z;
    // The lower bound rejects points within 0.01 of the centre, where few distinct directions
    // exist.
    if (sq <= kR * kR && sq * 10000 > kR * kR) return {ToNormalised(x, sq), ToNormalised(y, sq), ToNormalised(z, sq)};
  }
}

Quaternion Random::rotationUniform() {
  // A uniform point on the 3-sphere: rejection in the 4-ball, then normalised.
  for (;;) {
    int64_t x = SignedCoordinate();
    int64_t y = SignedCoordinate();
    int64_t z = SignedCoordinate();
    int64_t w = SignedCoordinate();
    int64_t sq = x * x + y * y + z * z + w * w;
    // The upper test must come first: four full-size squares times 10000 would overflow int64_t.
    if (sq <= kR * kR && sq * 10000 > kR * kR) {
      return {ToNormalised(x, sq), ToNormalised(y, sq), ToNormalised(z, sq), ToNormalised(w, sq)};
    }
  }
}

Quaternion Random::rotation() { return rotationUniform(); }

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                       float valueMax, float alphaMin, float alphaMax) {
  // Takes four draws, alpha last, even where a minimum equals its maximum, so narrowing a range
  // does not shift later draws.
  float h = Mathf::Lerp(hueMin, hueMax, value());
  float s = Mathf::Lerp(saturationMin, saturationMax, value());
  float v = Mathf::Lerp(valueMin, valueMax, value());
  Color c = Color::HSVToRGB(h, s, v, true);
  c.a = Mathf::Lerp(alphaMin, alphaMax, value());
  return c;
}

}  // namespace engine
