#pragma once
// A 4x4 matrix: a thin wrapper around glm::mat4 (column-major, m[column][row]; data() gives
// the 16 floats column after column, ready for glUniformMatrix4fv with transpose = GL_FALSE).
// Points are column vectors: M * v; A * B applies B first.
//
// Spaces and clip space (for the renderer):
// - World and view space are both left-handed, X right, Y up, Z forward. The camera looks
//   along its own +Z; the view matrix is the inverse of the camera's local-to-world matrix,
//   TRS(position, rotation, one).inverse() (or LookAt(eye, target, up).inverse()), with no
//   Z flip.
// - Perspective(fov, aspect, near, far) and Ortho(...) produce OpenGL clip space: after the
//   divide by w, x and y in [-1, 1] with +x right and +y up, and depth z in [-1, 1] with
//   near -> -1 and far -> +1 (glm's *LH_NO projections). w_clip = +z_view for Perspective.
//   Use glDepthFunc(GL_LESS) (or LEQUAL) with a clear depth of 1.
// - Nothing is mirrored between world, view and NDC (all left-handed), so a triangle that is
//   clockwise seen from the camera is clockwise on screen: with the usual engine's clockwise
//   front faces, set glFrontFace(GL_CW) and cull GL_BACK.
#include <glm/mat4x4.hpp>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
  glm::mat4 m{1.0f};

  constexpr Matrix4x4() = default;
  constexpr explicit Matrix4x4(const glm::mat4& g) : m(g) {}
  // From four columns.
  Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
      : m(c0.ToGlm(), c1.ToGlm(), c2.ToGlm(), c3.ToGlm()) {}

  static const Matrix4x4 identity;
  static const Matrix4x4 zero;

  const glm::mat4& ToGlm() const { return m; }
  static Matrix4x4 FromGlm(const glm::mat4& g) { return Matrix4x4(g); }
  float* data() { return &m[0][0]; }
  const float* data() const { return &m[0][0]; }

  // Element access by (row, column), as the usual engine's m[row, column].
  float operator()(int row, int column) const { return m[column][row]; }
  float& operator()(int row, int column) { return m[column][row]; }
  Vector4 GetColumn(int i) const { return Vector4::FromGlm(m[i]); }
  Vector4 GetRow(int i) const { return {m[0][i], m[1][i], m[2][i], m[3][i]}; }
  void SetColumn(int i, const Vector4& c) { m[i] = c.ToGlm(); }
  void SetRow(int i, const Vector4& r) { m[0][i] = r.x; m[1][i] = r.y; m[2][i] = r.z; m[3][i] = r.w; }
  Vector3 GetPosition() const { return {m[3][0], m[3][1], m[3][2]}; }

  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  float determinant() const;
  // The rotation part (scale removed); valid for TRS matrices.
  Quaternion rotation() const;
  // Length of the first three columns (signs are lost).
  Vector3 lossyScale() const;

  // The full projective transform, divided by w.
  Vector3 MultiplyPoint(const Vector3& p) const {
    float x = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
    float y = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
    float z = m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2];
    float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
    float iw = 1.0f / w;
    return {x * iw, y * iw, z * iw};
  }
  // Affine transform (the bottom row is taken as 0 0 0 1): fast for TRS matrices.
  Vector3 MultiplyPoint3x4(const Vector3& p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
  }
  // Direction transform (no translation).
  Vector3 MultiplyVector(const Vector3& v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
  }

  // Translation * Rotation * Scale.
  static Matrix4x4 TRS(const Vector3& pos, const Quaternion& q, const Vector3& s) {
    float x = q.x * 2.0f, y = q.y * 2.0f, z = q.z * 2.0f;
    float xx = q.x * x, yy = q.y * y, zz = q.z * z;
    float xy = q.x * y, xz = q.x * z, yz = q.y * z;
    float wx = q.w * x, wy = q.w * y, wz = q.w * z;
    Matrix4x4 r;
    r.m[0] = glm::vec4((1.0f - (yy + zz)) * s.x, (xy + wz) * s.x, (xz - wy) * s.x, 0.0f);
    r.m[1] = glm::vec4((xy - wz) * s.y, (1.0f - (xx + zz)) * s.y, (yz + wx) * s.y, 0.0f);
    r.m[2] = glm::vec4((xz + wy) * s.z, (yz - wx) * s.z, (1.0f - (xx + yy)) * s.z, 0.0f);
    r.m[3] = glm::vec4(pos.x, pos.y, pos.z, 1.0f);
    return r;
  }
  static Matrix4x4 Translate(const Vector3& v) { return TRS(v, Quaternion::identity, Vector3::one); }
  static Matrix4x4 Rotate(const Quaternion& q) { return TRS(Vector3::zero, q, Vector3::one); }
  static Matrix4x4 Scale(const Vector3& s) { return TRS(Vector3::zero, Quaternion::identity, s); }

  // Left-handed perspective looking along +Z: fovDeg is the vertical field of view in degrees,
  // aspect = width / height; OpenGL depth (near -> -1, far -> +1). See the top of this file.
  static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
  // Left-handed orthographic projection, OpenGL depth (near -> -1, far -> +1).
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // As the usual engine, the object-to-world matrix of an object at from whose +Z looks at to:
  // TRS(from, LookRotation(to - from, up), one). Its inverse() is a camera's view matrix.
  static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up = Vector3::up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
  }
};

inline constexpr Matrix4x4 Matrix4x4::identity{glm::mat4(1.0f)};
inline constexpr Matrix4x4 Matrix4x4::zero{glm::mat4(0.0f)};

inline Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) { return Matrix4x4(a.m * b.m); }
inline Vector4 operator*(const Matrix4x4& a, const Vector4& v) { return Vector4::FromGlm(a.m * v.ToGlm()); }
inline bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  return a.GetColumn(0) == b.GetColumn(0) && a.GetColumn(1) == b.GetColumn(1) &&
         a.GetColumn(2) == b.GetColumn(2) && a.GetColumn(3) == b.GetColumn(3);
}
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

}  // namespace engine
