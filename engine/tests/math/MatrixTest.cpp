/*
 * Checks the 4x4 matrix type against hand-worked values, against the quaternion and vector code,
 * and once against the same product built with glm. The cases fix the conventions that callers
 * rely on: column vectors, column-major storage, scale before rotation before translation, +Z as
 * forward, and clip depth running from -1 at the near plane to 1 at the far plane. Each test
 * builds its own matrices, so the tests share no state and can run in any order. Near takes a
 * tolerance where rounding builds up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "MathTestUtil.h"
#include "engine/math/Matrix4x4.h"

using engine::Mathf;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;
using mathtest::Near;
using mathtest::SameRotation;

TEST(Matrix4x4, IdentityAndData) {
  Matrix4x4 m;
  EXPECT_EQ(m, Matrix4x4::identity);
  EXPECT_EQ(Matrix4x4::identity.MultiplyPoint(Vector3(1, 2, 3)), Vector3(1, 2, 3));
  Matrix4x4 t = Matrix4x4::TRS(Vector3(5, 6, 7), Quaternion::identity, Vector3::one);
  const float* d = t.data();
  EXPECT_EQ(d[12], 5.0f);  // column-major: the translation is the last column
  EXPECT_EQ(d[13], 6.0f);
  EXPECT_EQ(d[14], 7.0f);
  EXPECT_EQ(d[15], 1.0f);
  EXPECT_EQ(t(0, 3), 5.0f);
  // The raw array is indexed column first, then row, while operator() takes the row first.
  // Swapping the two styles reads the transposed element.
  EXPECT_EQ(t.m[3][1], 6.0f);
  EXPECT_EQ(t.GetColumn(3), Vector4(5, 6, 7, 1));
  EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 5));
  EXPECT_EQ(t.GetPosition(), Vector3(5, 6, 7));
  EXPECT_EQ(Matrix4x4::zero.GetColumn(2), Vector4::zero);
}

TEST(Matrix4x4, TRSMatchesTheParts) {
  // The unequal scale makes the order of the parts visible: scaling after the rotation would give
  // a different result, which a uniform scale would hide.
  Vector3 p(1, -2, 3), s(2, 3, 0.5f);
  Quaternion q = Quaternion::Euler(30, 60, -20);
  Matrix4x4 m = Matrix4x4::TRS(p, q, s);
  Vector3 v(0.5f, 1.5f, -2.0f);
  // A TRS matrix has the bottom row (0, 0, 0, 1), so the point forms with and without the divide
  // by w must agree. MultiplyVector leaves out the translation.
  EXPECT_TRUE(Near(m.MultiplyPoint3x4(v), p + q * Vector3::Scale(s, v), 1e-5f));
  EXPECT_TRUE(Near(m.MultiplyPoint(v), p + q * Vector3::Scale(s, v), 1e-5f));
  EXPECT_TRUE(Near(m.MultiplyVector(v), q * Vector3::Scale(s, v), 1e-5f));
  glm::mat4 g = glm::translate(glm::mat4(1.0f), p.ToGlm()) * glm::mat4_cast(q.ToGlm()) *
                glm::scale(glm::mat4(1.0f), s.ToGlm());
  EXPECT_TRUE(Near(Matrix4x4(g), m, 1e-5f));
  // Rotation and scale are mixed in the upper 3x3, so each has to be separated from the other. All
  // scales here are positive, which keeps the split unambiguous.
  EXPECT_TRUE(SameRotation(m.rotation(), q, 1e-2f));
  EXPECT_TRUE(Near(m.lossyScale(), s, 1e-5f));
  EXPECT_TRUE(Near(Matrix4x4::Translate(p) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(s), m, 1e-5f));
}

TEST(Matrix4x4, InverseRoundTrip) {
  const Vector3 positions[] = {{0, 0, 0}, {1, 2, 3}, {-10, 5, 100}};
  const Vector3 eulers[] = {{0, 0, 0}, {10, 20, 30}, {90, 45, 0}, {-30, 200, 75}};
  // No scale component is zero, because such a matrix has no inverse.
  const Vector3 scales[] = {{1, 1, 1}, {2, 2, 2}, {0.5f, 3, 1.5f}};
  for (const Vector3& p : positions) {
    for (const Vector3& e : eulers) {
      for (const Vector3& s : scales) {
        Matrix4x4 m = Matrix4x4::TRS(p, Quaternion::Euler(e), s);
        Matrix4x4 inv = m.inverse();
        EXPECT_TRUE(Near(m * inv, Matrix4x4::identity));
        EXPECT_TRUE(Near(inv * m, Matrix4x4::identity));
        Vector3 v(3, -1, 2);
        EXPECT_TRUE(Near(inv.MultiplyPoint(m.MultiplyPoint(v)), v, 1e-4f));
        EXPECT_TRUE(Near(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(v)), v, 1e-4f));
        EXPECT_TRUE(Near(inv.MultiplyVector(m.MultiplyVector(v)), v, 1e-4f));
        EXPECT_TRUE(Near(m.inverse().inverse(), m));
      }
    }
  }
  Matrix4x4 m = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(10, 20, 30), Vector3::one);
  EXPECT_EQ(m.transpose().transpose(), m);
  EXPECT_EQ(m.transpose().GetRow(3), m.GetColumn(3));
  // The determinant is the product of the scales, so rotation and translation leave it at 1.
  EXPECT_NEAR(m.determinant(), 1.0f, 1e-5f);
  // A pure rotation's inverse is its transpose.
  Matrix4x4 r = Matrix4x4::Rotate(Quaternion::Euler(10, 20, 30));
  EXPECT_TRUE(Near(r.inverse(), r.transpose()));
}

TEST(Matrix4x4, MultiplicationOrder) {
  Matrix4x4 a = Matrix4x4::TRS(Vector3(1, 0, 0), Quaternion::Euler(0, 90, 0), Vector3::one);
  Matrix4x4 b = Matrix4x4::TRS(Vector3(0, 0, 5), Quaternion::identity, Vector3(2, 2, 2));
  Vector3 v(1, 1, 1);
  // The right-hand factor acts first. Here b takes (1, 1, 1) to (2, 2, 7), then a turns that to
  // (7, 2, -2) and shifts it to (8, 2, -2).
  EXPECT_TRUE(Near((a * b).MultiplyPoint(v), a.MultiplyPoint(b.MultiplyPoint(v)), 1e-5f));
  Vector4 h = (a * b) * Vector4(v, 1.0f);
  EXPECT_TRUE(Near(Vector3(h), a.MultiplyPoint(b.MultiplyPoint(v)), 1e-5f));
  EXPECT_EQ(h.w, 1.0f);
}

TEST(Matrix4x4, PerspectiveLooksAlongPlusZWithGLDepth) {
  const float fov = 60.0f, aspect = 16.0f / 9.0f, n = 0.3f, f = 1000.0f;
  Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, n, f);
  Vector3 nearCenter = p.MultiplyPoint(Vector3(0, 0, n));
  Vector3 farCenter = p.MultiplyPoint(Vector3(0, 0, f));
  // Depth is far from linear between the planes: at distance 10 it is already about 0.94, and at
  // 20 about 0.97.
  EXPECT_NEAR(nearCenter.z, -1.0f, 1e-4f);
  EXPECT_NEAR(farCenter.z, 1.0f, 1e-3f);
  EXPECT_NEAR(nearCenter.x, 0.0f, 1e-6f);
  // Depth increases monotonically with distance.
  EXPECT_LT(p.MultiplyPoint(Vector3(0, 0, 10)).z, p.MultiplyPoint(Vector3(0, 0, 20)).z);
  // w_clip = z_view.
  Vector4 clip = p * Vector4(0.0f, 0.0f, 7.0f, 1.0f);
  EXPECT_NEAR(clip.w, 7.0f, 1e-5f);
  // The top edge of the frustum maps to y = 1 and the right edge to x = 1 (x right, y up).
  float halfH = std::tan(fov * 0.5f * Mathf::Deg2Rad);
  // At distance 10 the half height is 10 * tan(30 degrees), about 5.77, and the half width is 16/9
  // of that, about 10.26.
  Vector3 topRight = p.MultiplyPoint(Vector3(halfH * aspect * 10.0f, halfH * 10.0f, 10.0f));
  EXPECT_NEAR(topRight.x, 1.0f, 1e-4f);
  EXPECT_NEAR(topRight.y, 1.0f, 1e-4f);
  Vector3 leftBelow = p.MultiplyPoint(Vector3(-1.0f, -1.0f, 10.0f));
  EXPECT_LT(leftBelow.x, 0.0f);
  EXPECT_LT(leftBelow.y, 0.0f);
  // A point behind the camera has negative w.
  EXPECT_LT((p * Vector4(0.0f, 0.0f, -1.0f, 1.0f)).w, 0.0f);
}

TEST(Matrix4x4, Ortho) {
  Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0.1f, 100.0f);
  EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(4, 2, 0.1f)), Vector3(1, 1, -1), 1e-5f));
  EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(-4, -2, 100.0f)), Vector3(-1, -1, 1), 1e-5f));
  // 50.05 is halfway between 0.1 and 100. It maps to depth 0 because orthographic depth is linear,
  // unlike perspective.
  EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(0, 0, 50.05f)), Vector3(0, 0, 0), 1e-5f));
}

TEST(Matrix4x4, LookAtIsTheObjectToWorldMatrix) {
  Vector3 eye(0, 10, -10), target(0, 0, 0);
  Matrix4x4 m = Matrix4x4::LookAt(eye, target, Vector3::up);
  EXPECT_TRUE(Near(m.GetPosition(), eye));
  EXPECT_TRUE(Near(m.MultiplyVector(Vector3::forward), (target - eye).normalized(), 1e-5f));
  // The view matrix is its inverse: the target is straight ahead on +Z.
  Matrix4x4 view = m.inverse();
  // The offset (0, -10, 10) has length about 14.14, which becomes the z of the target in view
  // space.
  EXPECT_TRUE(Near(view.MultiplyPoint(target), Vector3(0, 0, (target - eye).magnitude()), 1e-4f));
  // And the camera's up stays up on screen.
  Vector3 above = view.MultiplyPoint(target + Vector3::up);
  EXPECT_GT(above.y, 0.0f);
  Vector3 right = view.MultiplyPoint(target + Vector3::right);
  // A positive x here, with the positive y above, rules out a mirrored view.
  EXPECT_GT(right.x, 0.0f);
}
