#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Wraps an angle in degrees into [0, 360) in float (360 - tiny rounds to 360; that is 0).
float WrapDegrees(double d) {
  d = std::fmod(d, 360.0);
  if (d < 0.0) d += 360.0;
  float f = static_cast<float>(d);
  if (f >= 360.0f) f = 0.0f;
  return f + 0.0f;  // no -0
}

// Rotation matrix (columns are the rotated right, up and forward axes) to quaternion.
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
  float m00 = r.x, m10 = r.y, m20 = r.z;
  float m01 = u.x, m11 = u.y, m21 = u.z;
  float m02 = f.x, m12 = f.y, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

}  // namespace

Vector3 Quaternion::eulerAngles() const {
  double qx = x, qy = y, qz = z, qw = w;
  double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
  if (n < 1e-30) return Vector3();
  qx /= n; qy /= n; qz /= n; qw /= n;
  // R = Ry(b) * Rx(a) * Rz(g):
  //   m12 = -sin a, m02 = sin b cos a, m22 = cos b cos a, m10 = cos a sin g, m11 = cos a cos g.
  double m12 = 2.0 * (qy * qz - qw * qx);
  double m02 = 2.0 * (qx * qz + qw * qy);
  double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
  double m10 = 2.0 * (qx * qy + qw * qz);
  double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  double sa = std::clamp(-m12, -1.0, 1.0);
  double ca = std::hypot(m02, m22);
  double a = std::atan2(sa, ca);
  double b, g;
  if (ca < 2.5e-4) {
    // Gimbal lock (x at +-90): only y -+ z is defined; put it all in y.
    double m20 = 2.0 * (qx * qz - qw * qy);
    double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    b = std::atan2(-m20, m00);
    g = 0.0;
  } else {
    b = std::atan2(m02, m22);
    g = std::atan2(m10, m11);
  }
  constexpr double kRad2Deg = 57.295779513082320876798;
  return {WrapDegrees(a * kRad2Deg), WrapDegrees(b * kRad2Deg), WrapDegrees(g * kRad2Deg)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  Quaternion q = normalized();
  float cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
  angle = 2.0f * std::acos(cw) * Mathf::Rad2Deg;
  float s = std::sqrt(Mathf::Max(0.0f, 1.0f - cw * cw));
  if (s < 1e-6f) {
    axis = Vector3::right;
  } else {
    axis = Vector3(q.x / s, q.y / s, q.z / s);
  }
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  float fl = forward.magnitude();
  if (fl < Vector3::kEpsilon) return Quaternion();
  Vector3 f = forward / fl;
  Vector3 r = Vector3::Cross(up, f);
  float rl = r.magnitude();
  if (rl < 1e-6f * Mathf::Max(1.0f, up.magnitude())) {
    // up is zero or parallel to forward: the shortest turn from +Z.
    return FromToRotation(Vector3::forward, f);
  }
  r /= rl;
  Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  float la = from.magnitude(), lb = to.magnitude();
  if (la < Vector3::kEpsilon || lb < Vector3::kEpsilon) return Quaternion();
  Vector3 a = from / la, b = to / lb;
  float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return Quaternion();
  if (d <= -1.0f + 1e-6f) {
    // Opposite: half a turn about an axis perpendicular to from (up when it can be).
    Vector3 axis = Vector3::Cross(a, std::fabs(a.x) < 0.9f ? Vector3::right : Vector3::up).normalized();
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  Vector3 c = Vector3::Cross(a, b);
  return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  float d = Dot(a, b);
  Quaternion bb = b;
  if (d < 0.0f) {
    d = -d;
    bb = {-b.x, -b.y, -b.z, -b.w};
  }
  float wa, wb;
  if (d > 0.9995f) {
    wa = 1.0f - t;
    wb = t;
  } else {
    float theta = std::acos(d);
    float sinTheta = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / sinTheta;
    wb = std::sin(t * theta) / sinTheta;
  }
  return Normalize({a.x * wa + bb.x * wb, a.y * wa + bb.y * wb, a.z * wa + bb.z * wb, a.w * wa + bb.w * wb});
}

}  // namespace engine
