#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIRegistry.h"
#include "engine/ui/UIRenderer.h"

namespace engine {

std::vector<Canvas*>& UIRegistry::canvases() {
  static std::vector<Canvas*> v;
  return v;
}
std::vector<TextLabel*>& UIRegistry::worldLabels() {
  static std::vector<TextLabel*> v;
  return v;
}
void UIRegistry::ScreenCanvases(std::vector<Canvas*>& out) {
  out.clear();
  // Room for every canvas there is, so that a screen switched on does not grow it on a press.
  if (out.capacity() < canvases().capacity()) out.reserve(canvases().capacity());
  for (Canvas* c : canvases())
    if (c->isScreenSpace() && c->isRootCanvas()) out.push_back(c);
  // A stable insertion sort: a handful of canvases, and std::stable_sort takes a buffer from
  // the heap each time (this runs on every press).
  for (std::size_t i = 1; i < out.size(); ++i)
    for (std::size_t j = i; j > 0 && out[j]->sortingOrder() < out[j - 1]->sortingOrder(); --j) std::swap(out[j], out[j - 1]);
}

float CanvasScaler::ScaleFor(float w, float h) const {
  // A zero or negative factor falls back to 1, since UpdateLayout divides by the result.
  if (uiScaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_ > 0 ? scaleFactor_ : 1.0f;
  if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || w <= 0 || h <= 0) return 1.0f;
  float sx = w / referenceResolution_.x, sy = h / referenceResolution_.y;
  switch (screenMatchMode_) {
    // The smaller ratio keeps the whole reference area on screen; Shrink's larger one lets it
    // overflow along one axis.
    case ScreenMatchMode::Expand: return std::min(sx, sy);
    case ScreenMatchMode::Shrink: return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      // Blended in log space so that halving and doubling weigh the same.
      float m = Mathf::Clamp01(matchWidthOrHeight_);
      // With a 1080x1920 reference, a 2160x1920 screen gives sx = 2 and sy = 1; at m = 0.5 the
      // logs 1 and 0 blend to 0.5, so the scale is about 1.41.
      return std::pow(2.0f, Mathf::Lerp(std::log2(sx), std::log2(sy), m));
    }
  }
}

void CanvasScaler::Relayout() {
  if (auto* c = GetComponent<Canvas>()) c->UpdateLayout();
}

Canvas::~Canvas() {
  RenderRegistry::Remove(UIRegistry::canvases(), this);
  // The subscribed lambda holds a raw this, so it must not outlive the canvas.
  if (resizedToken_) Screen::resized().Unsubscribe(resizedToken_);
}

void Canvas::OnEnable() {
  RenderRegistry::Add(UIRegistry::canvases(), this);
  // Layout follows the screen as it changes, not every frame.
  if (!resizedToken_) resizedToken_ = Screen::resized().Subscribe([this](int, int) { UpdateLayout(); });
  // Taps reach buttons through the event system of the runtime this canvas lives in.
  if (Runtime::CurrentOrNull()) EventSystem::current();
  // And it is drawn by the UI renderer of that runtime.
  if (Runtime::CurrentOrNull()) UIRenderer::Instance();
  UpdateLayout();
}

void Canvas::OnDisable() {
  RenderRegistry::Remove(UIRegistry::canvases(), this);
  if (resizedToken_) Screen::resized().Unsubscribe(resizedToken_);
  // Zero marks the canvas as unsubscribed, which lets the next OnEnable subscribe again.
  resizedToken_ = 0;
}

float Canvas::scaleFactor() const {
  if (auto* scaler = GetComponent<CanvasScaler>())
    return scaler->ScaleFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  return 1.0f;
}

bool Canvas::isRootCanvas() const {
  // The search starts at the parent so that the canvas does not find itself.
  Transform* p = transform().parent();
  return !p || !p->GetComponentInParent<Canvas>();
}

Canvas& Canvas::rootCanvas() {
  Canvas* root = this;
  // Walks all the way up without stopping at a match, so the last canvas found is the outermost.
  for (Transform* p = transform().parent(); p; p = p->parent())
    if (auto* c = p->GetComponent<Canvas>()) root = c;
  return *root;
}

void Canvas::UpdateLayout() {
  if (!isScreenSpace() || !isRootCanvas()) return;
  auto* rt = GetComponent<RectTransform>();
  if (!rt) rt = &gameObject().AddComponent<RectTransform>();
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const float s = scaleFactor();
  Transform& t = transform();
  Vector3 pos(w * 0.5f, h * 0.5f, 0.0f), scale(s, s, s);
  // Only on change: moving the canvas bumps the world version of the whole UI.
  if (t.localPosition() != pos) t.SetLocalPosition(pos);
  if (t.localScale() != scale) t.SetLocalScale(scale);
  if (t.localRotation() != Quaternion::identity) t.SetLocalRotation(Quaternion::identity);
  // On a 540x960 screen with s = 0.5 the canvas sits at (270, 480) with size 1080x1920. Scaled by
  // s around its centre pivot, it covers exactly the screen's pixels.
  Vector2 size(w / s, h / s);
  if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
  if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot({0.5f, 0.5f});
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : UIRegistry::canvases()) c->UpdateLayout();
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Canvas)
ENGINE_REGISTER_TYPE(engine::CanvasScaler)
