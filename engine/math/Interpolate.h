#pragma once
// The value types that tweens and timed routines can interpolate, and how. One list for the
// whole engine: a tween or a routine of any other type does not compile (the Interpolable
// concept names the type in the error), rather than doing nothing at run time.
//
// A type joins by a specialisation of Interpolation<T> with `static T LerpUnclamped(a, b, t)`:
// t is a fraction of the way, beyond [0, 1] for the eases that overshoot (Back, Elastic).
#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

template <class T>
struct Interpolation;  // deliberately undefined: a type without a specialisation is not interpolable

template <>
struct Interpolation<float> {
  static float LerpUnclamped(float a, float b, float t) { return Mathf::LerpUnclamped(a, b, t); }
};

// Truncated toward zero, in double: a float holds neither every gold amount nor INT_MAX itself
// (it rounds up to 2^31, which no int can take). An overshoot past the int range stops at it.
template <>
struct Interpolation<int> {
  static int LerpUnclamped(int a, int b, float t) {
    const double v = a + (static_cast<double>(b) - a) * static_cast<double>(t);
    return static_cast<int>(std::clamp(v, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
  }
};

template <>
struct Interpolation<Vector2> {
  static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) { return Vector2::LerpUnclamped(a, b, t); }
};

template <>
struct Interpolation<Vector3> {
  static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return Vector3::LerpUnclamped(a, b, t); }
};

// Per component, alpha included.
template <>
struct Interpolation<Color> {
  static Color LerpUnclamped(const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, t); }
};

// Normalised linear interpolation along the shorter arc.
template <>
struct Interpolation<Quaternion> {
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    return Quaternion::LerpUnclamped(a, b, t);
  }
};

template <class T>
concept Interpolable = requires(const T& a, const T& b, float t) {
  { Interpolation<T>::LerpUnclamped(a, b, t) } -> std::same_as<T>;
};

// The value at fraction t of the way from a to b, t clamped to [0, 1].
template <Interpolable T>
T Interpolate(const T& a, const T& b, float t) {
  return Interpolation<T>::LerpUnclamped(a, b, Mathf::Clamp01(t));
}

// The same without the clamp, for eased fractions that overshoot.
template <Interpolable T>
T InterpolateUnclamped(const T& a, const T& b, float t) {
  return Interpolation<T>::LerpUnclamped(a, b, t);
}

}  // namespace engine
