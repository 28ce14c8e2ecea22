#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIRegistry.h"

namespace engine {

EventSystem* EventSystem::current() { return &Runtime::Current().GetSubsystem<EventSystem>(); }

void EventSystem::RaycastAll(Vector2 p, std::vector<RaycastResult>& results) const {
  results.clear();
  // Kept between calls, as the results are: a press allocates nothing.
  std::vector<Canvas*>& canvases = canvasScratch_;
  UIRegistry::ScreenCanvases(canvases);
  int depth = 0;
  for (Canvas* canvas : canvases) {
    canvas->UpdateLayout();
    canvas->gameObject().VisitHierarchy(false, [&](GameObject& go) {
      for (auto& c : go.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled()) continue;
        ++depth;
        if (!g->raycastTarget()) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        Vector3 world(p.x, p.y, go.transform().position().z);
        if (!rt->ContainsWorldPoint(world)) continue;
        if (!RectMask2D::Visible(go, p)) continue;
        results.push_back({&go, g, canvas, go.layer(), canvas->sortingOrder(), depth, p});
      }
      return true;
    });
  }
  // Canvases were visited in drawing order, so the last drawn is on top. Each graphic has a
  // depth of its own, so a plain sort keeps the order (std::stable_sort would take a buffer
  // from the heap).
  std::sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
  std::vector<RaycastResult> out;
  RaycastAll(screenPosition, out);
  return out;
}

bool EventSystem::IsPointerOverGameObject() const {
  if (UIRegistry::canvases().empty()) return false;
  Vector3 m = Input::mousePosition();
  RaycastAll({m.x, m.y}, scratch_);
  return !scratch_.empty();
}

Button* EventSystem::ButtonUnder(Vector2 p) const {
  // Leaves its hits in scratch_, which BeginFrame reads right after a press to find the scroll
  // view.
  RaycastAll(p, scratch_);
  if (scratch_.empty()) return nullptr;
  return scratch_.front().gameObject->GetComponentInParent<Button>();
}

void EventSystem::BeginFrame() {
  // No UI, nothing to do: headless game runs without canvases pay nothing here.
  if (UIRegistry::canvases().empty()) {
    pressed_ = nullptr;
    return;
  }
  Vector3 m = Input::mousePosition();
  Vector2 p(m.x, m.y);
  if (Input::GetMouseButtonDown(0)) {
    Button* b = ButtonUnder(p);
    pressed_ = b;
    if (b) b->OnPointerDown();
    // The scroll view is looked up separately from the button, so a press on a button inside a
    // scroll view arms both.
    scroll_ = scratch_.empty() ? nullptr : scratch_.front().gameObject->GetComponentInParent<ScrollRect>();
    downAt_ = lastAt_ = p;
    dragging_ = false;
  }
  // The release frame is included so that its last movement reaches OnDrag before OnEndDrag.
  if (ScrollRect* s = scroll_.get(); s && (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0))) {
    if (!dragging_ && (p - downAt_).magnitude() > ScrollRect::kDragThreshold) {
      // The press became a drag: the button it began on no longer clicks.
      dragging_ = true;
      if (Button* b = pressed_.get()) b->OnPointerUp();
      pressed_ = nullptr;
      s->OnBeginDrag();
    }
    // Passes on only the movement since the previous frame; what was travelled below the threshold
    // is not made up for.
    if (dragging_ && p != lastAt_) s->OnDrag(p - lastAt_);
    lastAt_ = p;
  }
  if (Input::GetMouseButtonUp(0)) {
    Button* b = pressed_.get();
    // Cleared before the handlers run, so pressedButton() is already null inside a click callback.
    pressed_ = nullptr;
    if (b) {
      b->OnPointerUp();
      // A fresh raycast at the release point: sliding off the button before letting go cancels the
      // click.
      if (ButtonUnder(p) == b) b->OnPointerClick();
    }
    if (ScrollRect* s = scroll_.get(); s && dragging_) s->OnEndDrag(p - downAt_);
    scroll_ = nullptr;
    dragging_ = false;
  }
}

}  // namespace engine
