/*
 * Gives the math tests readable failure output and comparisons with a tolerance. The stream
 * operators live in namespace engine so that argument-dependent lookup finds them when gtest
 * prints a value. The mathtest functions return an AssertionResult, so inside EXPECT_TRUE a
 * failure shows both values and the tolerance or difference.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

inline std::ostream& operator<<(std::ostream& os, const Vector2& v) {
  return os << "(" << v.x << ", " << v.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Vector3& v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Vector4& v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
  return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Color& c) {
  return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine

namespace mathtest {

// eps bounds each axis separately, not the distance between the points. A NaN on either side
// fails, since comparisons with NaN are false.
inline ::testing::AssertionResult Near(const engine::Vector3& a, const engine::Vector3& b, float eps = 1e-5f) {
  if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << a << " vs " << b << " (eps " << eps << ")";
}

inline ::testing::AssertionResult Near(const engine::Vector2& a, const engine::Vector2& b, float eps = 1e-5f) {
  if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " vs " << b << " (eps " << eps << ")";
}

inline ::testing::AssertionResult Near(const engine::Color& a, const engine::Color& b, float eps = 1e-5f) {
  if (std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps && std::fabs(a.b - b.b) <= eps &&
      std::fabs(a.a - b.a) <= eps) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << a << " vs " << b << " (eps " << eps << ")";
}

// Same rotation (q or -q), within maxDegrees: the angle of conj(a) * b, computed in double
// with atan2 (acos of a dot product near 1 is too coarse).
inline ::testing::AssertionResult SameRotation(const engine::Quaternion& a, const engine::Quaternion& b,
                                               float maxDegrees = 0.01f) {
  // Negating the vector part conjugates a, which for a unit quaternion is its inverse. The product
  // below is then the rotation that leads from a to b.
  double ax = -a.x, ay = -a.y, az = -a.z, aw = a.w;
  double bx = b.x, by = b.y, bz = b.z, bw = b.w;
  double na = std::sqrt(ax * ax + ay * ay + az * az + aw * aw), nb = std::sqrt(bx * bx + by * by + bz * bz + bw * bw);
  double x = aw * bx + ax * bw + ay * bz - az * by;
  double y = aw * by + ay * bw + az * bx - ax * bz;
  double z = aw * bz + az * bw + ax * by - ay * bx;
  double w = aw * bw - ax * bx - ay * by - az * bz;
  // The vector part's length is the sine of half the angle and w its cosine. Taking |w| makes q
  // and -q agree and keeps the result within 0 to 180 degrees. For a quarter turn, atan2(0.707,
  // 0.707) is 45 degrees, doubled to 90.
  double angle = 2.0 * std::atan2(std::sqrt(x * x + y * y + z * z), std::fabs(w)) * 57.29577951308232;
  // atan2 depends only on the ratio of its arguments, so a scaled quaternion would show the right
  // angle; the norms are therefore checked separately.
  if (std::fabs(na - 1.0) < 1e-4 && std::fabs(nb - 1.0) < 1e-4 && angle <= maxDegrees) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << a << " vs " << b << " differ by " << angle << " degrees (norms " << na
                                       << ", " << nb << ")";
}

inline ::testing::AssertionResult Near(const engine::Matrix4x4& a, const engine::Matrix4x4& b, float eps = 1e-4f) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      // The tolerance grows with the larger element but never drops below eps: with the default,
      // elements near 1000 may differ by 0.1, those below 1 by 0.0001.
      float scale = std::max(1.0f, std::max(std::fabs(a.m[c][r]), std::fabs(b.m[c][r])));
      if (std::fabs(a.m[c][r] - b.m[c][r]) > eps * scale) {
        // Elements are stored column first, but the message names the row first.
        return ::testing::AssertionFailure() << "element (" << r << ", " << c << "): " << a.m[c][r] << " vs "
                                             << b.m[c][r];
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace mathtest
