/*
 * Value type for positions, directions and per-axis scales, built in the same way as Vector2 and
 * convertible to and from it. Dot and Cross carry the geometry: angles, projections and
 * reflections are computed from them, and Slerp uses them to build a rotation plane. Lengths near
 * zero have no direction, so the methods that divide by a length or its square test for that first
 * or take the division only when the length is large enough. SmoothDamp is the one helper that
 * writes to an argument, the caller's velocity.
 */
#pragma once
// A 3D vector. World axes are left-handed: X right, Y up, Z forward; units are metres.
// Cross(right, up) == forward. == and != are approximate: the squared length of the
// difference is below 1e-10, as the usual engine.
#include <cassert>
#include <cmath>

#include <glm/vec3.hpp>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  // Lengths under this count as having no direction in SlerpUnclamped; Normalize and == use the
  // same scale.
  static constexpr float kEpsilon = 0.00001f;
  static constexpr float kEpsilonNormalSqrt = 1e-15f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
  // Vector2 <-> Vector3 convert implicitly, as in the usual engine (z = 0, z dropped).
  constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}
  // Since conversion works both ways, an operator with one Vector2 and one Vector3 operand, such
  // as a + b, is ambiguous and doesn't compile; convert one side explicitly.
  constexpr operator Vector2() const { return {x, y}; }

  static const Vector3 zero;
  static const Vector3 one;
  static const Vector3 up;
  static const Vector3 down;
  static const Vector3 left;
  static const Vector3 right;
  static const Vector3 forward;
  static const Vector3 back;
  static const Vector3 positiveInfinity;
  static const Vector3 negativeInfinity;

  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }
  // Returns a reference into this object, so it is valid only as long as the vector lives.
  constexpr float& operator[](int i) {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }
  constexpr void Set(float x_, float y_, float z_) { x = x_; y = y_; z = z_; }

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  // Enough for comparing lengths, provided the other side is squared too: (0, 3, 4) gives 25, to
  // be tested against a radius of 5 as 5 * 5.
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 normalized() const { return Normalize(*this); }
  // Changes this vector; normalized() leaves it alone and returns the result.
  void Normalize() { *this = Normalize(*this); }
  // Zero for vectors shorter than 1e-5.
  static Vector3 Normalize(const Vector3& v) {
    float mag = v.magnitude();
    return mag > kEpsilon ? Vector3(v.x / mag, v.y / mag, v.z / mag) : Vector3();
  }
  constexpr void Scale(const Vector3& s) { x *= s.x; y *= s.y; z *= s.z; }

  glm::vec3 ToGlm() const { return {x, y, z}; }
  static constexpr Vector3 FromGlm(const glm::vec3& v) { return {v.x, v.y, v.z}; }

  constexpr Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vector3& operator*=(const Vector3& o) { x *= o.x; y *= o.y; z *= o.z; return *this; }
  constexpr Vector3& operator/=(const Vector3& o) { x /= o.x; y /= o.y; z /= o.z; return *this; }
  constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

  static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Perpendicular to both inputs, with length |a| |b| sin(angle), so parallel inputs give zero.
  // The order matters: swapping a and b flips the result.
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vector3& a, const Vector3& b) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  static float Magnitude(const Vector3& v) { return v.magnitude(); }
  static constexpr float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  // The offset is scaled by step over distance: from the origin to (0, 3, 4) with a step of 2, k
  // is 0.4 and the result (0, 1.2, 1.6). The early return covers a target within reach and a zero
  // distance, which would make k a division by zero.
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    float tx = target.x - current.x, ty = target.y - current.y, tz = target.z - current.z;
    float sq = tx * tx + ty * ty + tz * tz;
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    float k = maxDistanceDelta / std::sqrt(sq);
    return {current.x + tx * k, current.y + ty * k, current.z + tz * k};
  }
  // Unsigned angle in degrees, [0, 180]; 0 when either vector is (nearly) zero.
  static float Angle(const Vector3& from, const Vector3& to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    // The clamp keeps acos in its domain when rounding takes the quotient just outside [-1, 1].
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
  }
  // Angle in degrees, positive when from -> to turns clockwise looking along axis
  // (the left-hand rule: SignedAngle(forward, right, up) == 90).
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // Only the side of axis matters, not its length. Cross(forward, right) is up, so with axis up
    // the dot product is 1 and the angle +90; with axis down it is -90.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
  }
  // Direction is kept and only the length cut: (0, 3, 4) with maxLength 2 gets k = 0.4 and becomes
  // (0, 1.2, 1.6). A zero vector with maxLength 0 fails the strict comparison, so no division by
  // zero occurs.
  static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) {
      float k = maxLength / std::sqrt(sq);
      return {v.x * k, v.y * k, v.z * k};
    }
    return v;
  }
  // Dividing by the squared length means onNormal needn't be a unit vector. For v = (2, 3, 0) and
  // onNormal = (0, 2, 0), sq is 4, k is 1.5 and the result (0, 3, 0).
  static constexpr Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    float sq = Dot(onNormal, onNormal);
    if (sq < Mathf::Epsilon) return {};
    float k = Dot(v, onNormal) / sq;
    return {onNormal.x * k, onNormal.y * k, onNormal.z * k};
  }
  // The remainder after Project: (2, 3, 0) with normal (0, 2, 0) leaves (2, 0, 0). A degenerate
  // normal returns v where Project returns zero, so the two results still add up to v.
  static constexpr Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    float sq = Dot(planeNormal, planeNormal);
    if (sq < Mathf::Epsilon) return v;
    float k = Dot(v, planeNormal) / sq;
    return {v.x - planeNormal.x * k, v.y - planeNormal.y * k, v.z - planeNormal.z * k};
  }
  // Unlike the projections, this needs a unit normal. (0, -1, 0) reflected by (0, 1, 0) gives (0,
  // 1, 0), but by (0, 2, 0) it would give (0, 7, 0).
  static constexpr Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    float f = -2.0f * Dot(inNormal, inDirection);
    return {f * inNormal.x + inDirection.x, f * inNormal.y + inDirection.y, f * inNormal.z + inDirection.z};
  }
  static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }

  // Spherical interpolation of directions, with the magnitudes interpolated linearly.
  static Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Splits each input into length and unit direction, turns the direction by t times the angle
  // between them and applies the blended length. From (2, 0, 0) to (0, 0, 4) at t = 0.5 the length
  // is 3 and the turn 45 degrees, giving about (2.12, 0, 2.12).
  static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    float la = a.magnitude(), lb = b.magnitude();
    if (la < kEpsilon || lb < kEpsilon) return LerpUnclamped(a, b, t);
    Vector3 na{a.x / la, a.y / la, a.z / la};
    Vector3 nb{b.x / lb, b.y / lb, b.z / lb};
    float dot = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
    float len = la + (lb - la) * t;
    // Below about 1.8 degrees the perpendicular part is too small to give a precise axis, and a
    // straight blend made unit length again is practically the same arc.
    if (dot > 0.9995f) {
      Vector3 d = LerpUnclamped(na, nb, t).normalized();
      return {d.x * len, d.y * len, d.z * len};
    }
    float theta = std::acos(dot) * t;
    // The part of nb perpendicular to na; once normalized, it and na span the plane of the turn.
    Vector3 rel{nb.x - na.x * dot, nb.y - na.y * dot, nb.z - na.z * dot};
    // Near-parallel inputs have already returned, so a tiny remainder here means opposite
    // directions. The helper axis is X unless na lies mostly along X, which keeps the cross
    // product away from zero: right to left turns through forward.
    if (rel.sqrMagnitude() < 1e-8f) {
      // Opposite directions: turn around any axis perpendicular to a.
      rel = Cross(na, std::fabs(na.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0));
    }
    rel.Normalize();
    float c = std::cos(theta), s = std::sin(theta);
    return {(na.x * c + rel.x * s) * len, (na.y * c + rel.y * s) * len, (na.z * c + rel.z * s) * len};
  }

  // Per-axis critically damped spring with the overshoot check on the whole vector.
  // deltaTime <= 0 returns current unchanged.
  static Vector3 SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // The velocity is left unchanged too, so a paused frame doesn't disturb the motion.
    if (!(deltaTime > 0.0f)) return current;
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float cx = current.x - target.x, cy = current.y - target.y, cz = current.z - target.z;
    // target is a by-value copy that is moved below; the overshoot test needs the real one.
    Vector3 originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    float sq = cx * cx + cy * cy + cz * cz;
    // The whole offset is shortened, not each axis, so the direction of travel is kept. With
    // maxSpeed 2 and smoothTime 0.5 the limit is 1, and an offset of (0, 3, 4) becomes (0, 0.6,
    // 0.8).
    if (sq > maxChange * maxChange) {
      float mag = std::sqrt(sq);
      cx = cx / mag * maxChange;
      cy = cy / mag * maxChange;
      cz = cz / mag * maxChange;
    }
    // Places a temporary target at the end of the shortened offset; without a speed limit in
    // effect it is the real target again, up to rounding.
    target.x = current.x - cx;
    target.y = current.y - cy;
    target.z = current.z - cz;
    float tx = (currentVelocity.x + omega * cx) * deltaTime;
    float ty = (currentVelocity.y + omega * cy) * deltaTime;
    float tz = (currentVelocity.z + omega * cz) * deltaTime;
    currentVelocity.x = (currentVelocity.x - omega * tx) * exp;
    currentVelocity.y = (currentVelocity.y - omega * ty) * exp;
    currentVelocity.z = (currentVelocity.z - omega * tz) * exp;
    float ox = target.x + (cx + tx) * exp;
    float oy = target.y + (cy + ty) * exp;
    float oz = target.z + (cz + tz) * exp;
    float ocx = originalTo.x - current.x, ocy = originalTo.y - current.y, ocz = originalTo.z - current.z;
    float oox = ox - originalTo.x, ooy = oy - originalTo.y, ooz = oz - originalTo.z;
    // Without zeroing the velocity here, the next call would carry the motion on past the target.
    if (ocx * oox + ocy * ooy + ocz * ooz > 0.0f) {
      ox = originalTo.x;
      oy = originalTo.y;
      oz = originalTo.z;
      currentVelocity = Vector3();
    }
    return {ox, oy, oz};
  }
  // Convenience form that takes the step from Mathf::DefaultDeltaTime(); pass deltaTime explicitly
  // when stepping at another rate.
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed = Mathf::Infinity) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Mathf::DefaultDeltaTime());
  }
};

// inline gives one shared definition however many source files include the header.
inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector3 Vector3::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator*(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr Vector3 operator/(const Vector3& a, const Vector3& b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator*(float d, const Vector3& a) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator/(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }
// Compares distance, not each axis: a NaN component makes the result false, even for a vector
// compared with itself.
constexpr bool operator==(const Vector3& a, const Vector3& b) {
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz < Vector3::kEpsilon * Vector3::kEpsilon;
}
constexpr bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

}  // namespace engine
