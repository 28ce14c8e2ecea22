/*
 * Holds the matrix operations that lean on glm's inverse, quaternion-cast and projection
 * functions. The member functions read m and return new values, leaving the matrix unchanged.
 */
#include "engine/math/Matrix4x4.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

namespace engine {

Matrix4x4 Matrix4x4::inverse() const { return Matrix4x4(glm::inverse(m)); }
Matrix4x4 Matrix4x4::transpose() const { return Matrix4x4(glm::transpose(m)); }
float Matrix4x4::determinant() const { return glm::determinant(m); }

Vector3 Matrix4x4::lossyScale() const {
  return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

Quaternion Matrix4x4::rotation() const {
  Vector3 s = lossyScale();
  // Dividing each column by its length leaves pure rotation axes for quat_cast. A zero-length
  // column is divided by 1, so it stays zero instead of becoming NaN.
  glm::mat3 r(glm::vec3(m[0]) / (s.x > 0.0f ? s.x : 1.0f), glm::vec3(m[1]) / (s.y > 0.0f ? s.y : 1.0f),
              glm::vec3(m[2]) / (s.z > 0.0f ? s.z : 1.0f));
  return Quaternion::FromGlm(glm::quat_cast(r)).normalized();
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
  // glm takes radians, so 60 degrees goes in as about 1.047.
  return Matrix4x4(glm::perspectiveLH_NO(fovDeg * Mathf::Deg2Rad, aspect, zNear, zFar));
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  return Matrix4x4(glm::orthoLH_NO(left, right, bottom, top, zNear, zFar));
}

}  // namespace engine
