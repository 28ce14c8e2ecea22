/*
 * Scrolls a content rectangle within a viewport, freely or page by page. offset_ holds how far the
 * view has gone right and down from the start, and Apply turns it into a local position relative
 * to rest_. Drags change offset_ directly, while SetPage sets target_ and either jumps there or
 * lets LateUpdate glide. rest_ has to be captured before any scrolling, in Awake or SetContent, or
 * the scrolled place would count as the start.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  return GetComponent<RectTransform>();
}

Vector2 ScrollRect::ViewportSize() const {
  RectTransform* v = viewport();
  if (!v) return {};
  Rect r = v->rect();
  return {r.width, r.height};
}

// Each active child of the content is a page, so hiding one shortens the range.
int ScrollRect::pageCount() const {
  RectTransform* c = content_.get();
  if (!c) return 0;
  int n = 0;
  Transform& t = c->transform();
  for (int i = 0; i < t.childCount(); ++i)
    if (t.GetChild(i).gameObject().activeSelf()) ++n;
  return n;
}

Vector2 ScrollRect::MaxOffset() const {
  RectTransform* c = content_.get();
  if (!c) return {};
  Vector2 view = ViewportSize();
  // Pages are one viewport apart whatever the content's own size: 3 pages in a view 300 wide allow
  // an offset up to 600.
  if (pages_) {
    int n = std::max(0, pageCount() - 1);
    return {horizontal_ ? view.x * n : 0.0f, vertical_ ? view.y * n : 0.0f};
  }
  // A content laid out by a group is as large as its children need.
  Vector2 size(c->rect().width, c->rect().height);
  // The larger size wins on each axis: a content rectangle 300 wide whose group needs 900 scrolls
  // by 600 in a view 300 wide.
  if (auto* group = c->GetComponent<LayoutGroup>()) size = Vector2::Max(size, group->PreferredSize());
  return {horizontal_ ? std::max(0.0f, size.x - view.x) : 0.0f, vertical_ ? std::max(0.0f, size.y - view.y) : 0.0f};
}

Vector2 ScrollRect::Clamped(Vector2 o) const {
  Vector2 m = MaxOffset();
  return {Mathf::Clamp(o.x, 0.0f, m.x), Mathf::Clamp(o.y, 0.0f, m.y)};
}

Vector2 ScrollRect::PageOffset(int page) const {
  Vector2 view = ViewportSize();
  return {horizontal_ ? view.x * page : 0.0f, vertical_ ? view.y * page : 0.0f};
}

void ScrollRect::Apply() {
  RectTransform* c = content_.get();
  if (!c) return;
  // Later content lies right of and below the first: scrolling moves the content left and up.
  Vector3 want(rest_.x - offset_.x, rest_.y + offset_.y, rest_.z);
  if (c->transform().localPosition() != want) c->transform().SetLocalPosition(want);
}

void ScrollRect::Awake() {
  if (RectTransform* c = content_.get()) rest_ = c->transform().localPosition();
}

// The new content's present position becomes its unscrolled place. The page returns to 0 without
// invoking onPageChanged.
void ScrollRect::SetContent(RectTransform* c) {
  content_ = c;
  offset_ = target_ = velocity_ = Vector2::zero;
  page_ = 0;
  if (c) rest_ = c->transform().localPosition();
}

// Out-of-range pages are clamped: 5 of 3 pages becomes 2, and without pages it is 0.
void ScrollRect::SetPage(int page, bool instant) {
  const int n = pageCount();
  page = n == 0 ? 0 : Mathf::Clamp(page, 0, n - 1);
  const bool changed = page != page_;
  page_ = page;
  target_ = Clamped(PageOffset(page));
  if (instant) {
    offset_ = target_;
    velocity_ = Vector2::zero;
    gliding_ = false;
    Apply();
  } else {
    gliding_ = true;
  }
  // Invoked last, so a listener sees the new page and target and may call SetPage again.
  if (changed) onPageChanged.Invoke(page_);
}

void ScrollRect::OnBeginDrag() {
  dragging_ = true;
  gliding_ = false;
}

void ScrollRect::OnDrag(Vector2 d) {
  // Dividing by the parent's world scale turns the drag into the content's local units: at scale
  // 2, a drag of -40 in x scrolls 20. The lower bound prevents division by zero.
  const float s = std::max(1e-6f, content_ ? content_->transform().parent()->lossyScale().x : 1.0f);
  Vector2 move(horizontal_ ? -d.x / s : 0.0f, vertical_ ? d.y / s : 0.0f);
  offset_ = Clamped(offset_ + move);
  Apply();
}

// A drag turns at most one page, and only beyond a fifth of the view: with 300 that is more than
// 60. When both axes are on, the horizontal one decides.
void ScrollRect::OnEndDrag(Vector2 total) {
  dragging_ = false;
  if (!pages_) return;
  const float s = std::max(1e-6f, content_ ? content_->transform().parent()->lossyScale().x : 1.0f);
  Vector2 view = ViewportSize();
  float along = horizontal_ ? -total.x / s : total.y / s;
  float size = horizontal_ ? view.x : view.y;
  int page = page_;
  if (size > 0 && std::fabs(along) > size * 0.2f) page += along > 0 ? 1 : -1;
  SetPage(page);
  gliding_ = true;  // spring back even when the page stays
}

void ScrollRect::LateUpdate() {
  if (dragging_ || !gliding_) return;
  const float dt = Time::unscaledDeltaTime();
  offset_.x = Mathf::SmoothDamp(offset_.x, target_.x, velocity_.x, glideTime_, Mathf::Infinity, dt);
  offset_.y = Mathf::SmoothDamp(offset_.y, target_.y, velocity_.y, glideTime_, Mathf::Infinity, dt);
  // The damping only creeps towards the target, so the last half unit is snapped; this ends the
  // glide and later frames return early.
  if ((offset_ - target_).magnitude() < 0.5f) {
    offset_ = target_;
    velocity_ = Vector2::zero;
    gliding_ = false;
  }
  Apply();
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::ScrollRect)
