/*
 * Turns a camera's settings and transform into matrices, and converts points between world,
 * viewport and screen space. Everything measured in pixels starts from pixelRect, which reads the
 * current screen size on each call, so nothing here has to be refreshed after a resize. Enabled
 * cameras are listed in RenderRegistry, which main and allCameras read.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

// Removes the camera here as well as in OnDisable, so that a destroyed camera leaves no dangling
// pointer in the list.
Camera::~Camera() { RenderRegistry::Remove(RenderRegistry::cameras(), this); }

void Camera::OnEnable() { RenderRegistry::Add(RenderRegistry::cameras(), this); }
void Camera::OnDisable() { RenderRegistry::Remove(RenderRegistry::cameras(), this); }

// Reflection fills rectValues_, while the drawing rect is rect_, so it is rebuilt after fields are
// loaded.
void Camera::OnFieldsChanged() { rect_ = Rect(rectValues_.x, rectValues_.y, rectValues_.z, rectValues_.w); }

Rect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // Clamping the edges cuts off whatever lies outside the screen: x 0.5 with width 1 becomes 0.5
  // to 1, which is pixels 400 to 800 on a screen 800 wide.
  float x0 = std::clamp(rect_.xMin(), 0.0f, 1.0f), x1 = std::clamp(rect_.xMax(), 0.0f, 1.0f);
  float y0 = std::clamp(rect_.yMin(), 0.0f, 1.0f), y1 = std::clamp(rect_.yMax(), 0.0f, 1.0f);
  return Rect::MinMaxRect(x0 * w, y0 * h, x1 * w, y1 * h);
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width + 0.5f); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height + 0.5f); }

float Camera::aspect() const {
  int h = pixelHeight();
  // A viewport with no height would divide by zero, so it counts as square.
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
  if (orthographic_) {
    float s = orthographicSize_, a = aspect();
    // The size is half the view's height: 5 at aspect 1.6 spans -5 to 5 vertically and -8 to 8
    // horizontally.
    return Matrix4x4::Ortho(-s * a, s * a, -s, s, nearClipPlane_, farClipPlane_);
  }
  return Matrix4x4::Perspective(fieldOfView_, aspect(), nearClipPlane_, farClipPlane_);
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
  const Transform& t = transform();
  // Scale is left at one so that a scaled transform does not stretch the view.
  return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one);
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Vector4 clip = projectionMatrix() * (worldToCameraMatrix() * Vector4(world.x, world.y, world.z, 1.0f));
  float w = clip.w != 0.0f ? clip.w : 1e-6f;
  // z comes from view space rather than from clip depth, so the result can be passed back to
  // ViewportToWorldPoint.
  Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
  return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  Vector3 v = WorldToViewportPoint(world);
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  // A point at view depth z on the ray through the viewport point.
  float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
  Vector3 view;
  if (orthographic_) {
    float s = orthographicSize_;
    view = {nx * s * aspect(), ny * s, viewport.z};
  } else {
    // Half the view's height at depth 1. At 60 degrees this is about 0.577, so at depth 10 the top
    // edge is 5.77 above the centre.
    float t = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    view = {nx * t * aspect() * viewport.z, ny * t * viewport.z, viewport.z};
  }
  return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  Rect r = pixelRect();
  float w = r.width > 0 ? r.width : 1.0f, h = r.height > 0 ? r.height : 1.0f;
  return ViewportToWorldPoint({(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z});
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane_});
  Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane_ + 1.0f});
  Vector3 origin = orthographic_ ? nearPoint : transform().position();
  // Orthographic rays are parallel and start on the near plane; two points one unit apart in depth
  // give their direction. Perspective rays all start at the camera's position.
  if (orthographic_) return {nearPoint, (farPoint - nearPoint).normalized()};
  return {origin, (nearPoint - origin).normalized()};
}

Camera* Camera::main() {
  // Takes the first match in list order, whatever its depth.
  for (Camera* c : RenderRegistry::cameras())
    if (c->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() { return RenderRegistry::cameras(); }

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Camera)
