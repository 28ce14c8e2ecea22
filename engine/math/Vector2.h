/*
 * A plain value type with no cached or derived data, so x and y may be written directly at any
 * time. The free operators and static helpers return new vectors, while the compound operators,
 * Set, the member Scale and the member Normalize change the object itself. Length-based helpers
 * compare squared lengths where they can and take a root only when a real length is needed.
 * SmoothDamp keeps its state in the velocity the caller passes in, so the same variable must be
 * handed back on each step.
 */
#pragma once
// A 2D vector (screen and UI positions, 2D directions). X right, Y up.
// == and != are approximate: the squared length of the difference is below 1e-10.
#include <cassert>
#include <cmath>

#include <glm/vec2.hpp>

#include "engine/math/Mathf.h"

namespace engine {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  // Used as a length by Normalize and, squared, by ==.
  static constexpr float kEpsilon = 0.00001f;
  // Limit for the product of two lengths in Angle, not for one length: 1e-6 times 1e-6 is 1e-12,
  // which still yields an angle.
  static constexpr float kEpsilonNormalSqrt = 1e-15f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  // Only declared here: a constexpr member of type Vector2 needs the complete type, so the values
  // follow after the struct.
  static const Vector2 zero;
  static const Vector2 one;
  static const Vector2 up;
  static const Vector2 down;
  static const Vector2 left;
  static const Vector2 right;
  static const Vector2 positiveInfinity;
  static const Vector2 negativeInfinity;

  // With NDEBUG the assert is gone and an index other than 0 gives y.
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 2);
    return i == 0 ? x : y;
  }
  constexpr float& operator[](int i) {
    assert(i >= 0 && i < 2);
    return i == 0 ? x : y;
  }
  constexpr void Set(float x_, float y_) { x = x_; y = y_; }

  float magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  Vector2 normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }
  // A length of 1e-5 or less gives the zero vector instead of a division by almost nothing, so
  // callers can't rely on a result of length 1. A NaN length fails the comparison and also ends as
  // zero.
  static Vector2 Normalize(const Vector2& v) {
    float mag = v.magnitude();
    return mag > kEpsilon ? Vector2(v.x / mag, v.y / mag) : Vector2();
  }
  constexpr void Scale(const Vector2& s) { x *= s.x; y *= s.y; }

  glm::vec2 ToGlm() const { return {x, y}; }
  static constexpr Vector2 FromGlm(const glm::vec2& v) { return {v.x, v.y}; }

  constexpr Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(const Vector2& o) { x *= o.x; y *= o.y; return *this; }
  constexpr Vector2& operator/=(const Vector2& o) { x /= o.x; y /= o.y; return *this; }
  constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }

  static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static float Distance(const Vector2& a, const Vector2& b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
  }
  static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  // t is used as given, so 1.5 between (0, 0) and (10, 20) extrapolates to (15, 30), where Lerp
  // stops at (10, 20).
  static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  // Steps along the straight line without passing the target: from (0, 0) to (3, 4) with a step of
  // 1 the distance is 5 and the result (0.6, 0.8). A negative step moves away, here to (-0.6,
  // -0.8).
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    float tx = target.x - current.x, ty = target.y - current.y;
    float sq = tx * tx + ty * ty;
    // The sq == 0 test prevents a division by zero below. The sign test is needed because squaring
    // would make a negative step look like a positive one and snap to the target.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    float dist = std::sqrt(sq);
    return {current.x + tx / dist * maxDistanceDelta, current.y + ty / dist * maxDistanceDelta};
  }
  // Unsigned angle in degrees, [0, 180].
  static float Angle(const Vector2& from, const Vector2& to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    // Rounding can push the cosine slightly past 1 for parallel vectors, and acos would then
    // return NaN.
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
  }
  // Signed angle in degrees, positive counter-clockwise (from +X towards +Y).
  static float SignedAngle(const Vector2& from, const Vector2& to) {
    // The sign comes from the z part of the 3D cross product: (1, 0) to (0, 1) gives 1, so +90;
    // swapped, it gives -1, so -90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
  }
  // The vector rotated 90 degrees counter-clockwise.
  static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
  static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
    float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) {
      float mag = std::sqrt(sq);
      return {v.x / mag * maxLength, v.y / mag * maxLength};
    }
    return v;
  }
  // inNormal must have length 1, as it isn't normalized here. (1, -1) against (0, 1) has dot -1
  // and factor 2, giving (1, 1).
  static constexpr Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal) {
    float factor = -2.0f * Dot(inNormal, inDirection);
    return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y};
  }
  static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
  }
  static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
  }

  // Per-axis critically damped spring with the overshoot check on the whole vector.
  static Vector2 SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // Written as a negation so that a NaN deltaTime also leaves position and velocity alone.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float cx = current.x - target.x, cy = current.y - target.y;
    Vector2 originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    float sq = cx * cx + cy * cy;
    // Limits the offset, and through it the speed. With infinite maxSpeed the test is never true.
    if (sq > maxChange * maxChange) {
      float mag = std::sqrt(sq);
      cx = cx / mag * maxChange;
      cy = cy / mag * maxChange;
    }
    target.x = current.x - cx;
    target.y = current.y - cy;
    // Must be computed from the old velocity, before it is overwritten below. Continuing the
    // example along x from 0 to 10 at rest: cx = -10, tx = -4, the new velocity is about 10.7 and
    // ox about 0.62.
    float tx = (currentVelocity.x + omega * cx) * deltaTime;
    float ty = (currentVelocity.y + omega * cy) * deltaTime;
    currentVelocity.x = (currentVelocity.x - omega * tx) * exp;
    currentVelocity.y = (currentVelocity.y - omega * ty) * exp;
    float ox = target.x + (cx + tx) * exp;
    float oy = target.y + (cy + ty) * exp;
    float ocx = originalTo.x - current.x, ocy = originalTo.y - current.y;
    float oox = ox - originalTo.x, ooy = oy - originalTo.y;
    // A positive dot product means the result lies beyond the real target as seen from current, so
    // it lands there and stops.
    if (ocx * oox + ocy * ooy > 0.0f) {
      ox = originalTo.x;
      oy = originalTo.y;
      currentVelocity.x = 0.0f;
      currentVelocity.y = 0.0f;
    }
    return {ox, oy};
  }
  static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed = Mathf::Infinity) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Mathf::DefaultDeltaTime());
  }
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};
inline constexpr Vector2 Vector2::positiveInfinity{Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector2 Vector2::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }
// Not transitive: 0 and 8e-6 on one axis are equal, as are 8e-6 and 1.6e-5, but 0 and 1.6e-5 are
// not. Don't use it for hashing or as a key comparison.
constexpr bool operator==(const Vector2& a, const Vector2& b) {
  float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy < Vector2::kEpsilon * Vector2::kEpsilon;
}
constexpr bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

}  // namespace engine
