/*
 * Derives an element's rectangle from its anchors, size delta and parent, and converts between
 * anchored and local positions. rect() climbs the chain of parent rectangles on each call and
 * caches nothing, so a resized ancestor shows at once. An anchored position that was read or
 * copied waits in anchored_ until OnFieldsChanged, Awake or a getter applies it. Setters that move
 * the anchor reference read the anchored position before the change and write it back after.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

// Only stores the value: the local position depends on the parent's rectangle, so placing is left
// to ApplyPendingAnchoredPosition.
void Codec<AnchoredPositionField>::Read(const nlohmann::json& j, AnchoredPositionField& v, ReadContext& ctx) {
  Codec<Vector2>::Read(j, v.value, ctx);
  v.given = true;
}

void Codec<AnchoredPositionField>::Write(nlohmann::json& j, const AnchoredPositionField& v, WriteContext& ctx) {
  Codec<Vector2>::Write(j, v.owner ? v.owner->anchoredPosition() : v.value, ctx);
}

// Marks the value as pending so that the copy is placed against its own parent. The owner is not
// copied, since it must keep pointing at the copy's element.
void Codec<AnchoredPositionField>::Copy(AnchoredPositionField& d, const AnchoredPositionField& s, RemapContext&) {
  d.value = s.owner ? s.owner->anchoredPosition() : s.value;
  d.given = true;
}

RectTransform::RectTransform() { anchored_.owner = this; }

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform().parent();
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

// Under a parent 400 wide, anchors 0.25 to 0.75 and a size delta of -20 give 400 * 0.5 - 20 = 180;
// with pivot 0.5 the rectangle starts at x = -90. Without a parent rectangle the size delta is the
// full size.
Rect RectTransform::rect() const {
  Vector2 size = sizeDelta_;
  if (RectTransform* parent = parentRect()) {
    Rect pr = parent->rect();
    size.x += pr.width * (anchorMax_.x - anchorMin_.x);
    size.y += pr.height * (anchorMax_.y - anchorMin_.y);
  }
  return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

// The pivot picks the point between the two anchors. With a parent rectangle from -200 to 200,
// anchors 0 to 1 and pivot 0.25, x is -200 + 400 * 0.25 = -100.
Vector2 RectTransform::AnchorReference() const {
  RectTransform* parent = parentRect();
  if (!parent) return Vector2::zero;
  Rect pr = parent->rect();
  Vector2 a(anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x, anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y);
  return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

Vector2 RectTransform::anchoredPosition() const {
  // A pending value has not reached the transform yet, so the local position would give a stale
  // answer without this.
  const_cast<RectTransform*>(this)->ApplyPendingAnchoredPosition();
  Vector3 lp = transform().localPosition();
  return Vector2(lp.x, lp.y) - AnchorReference();
}

Vector3 RectTransform::anchoredPosition3D() const {
  Vector2 a = anchoredPosition();
  return {a.x, a.y, transform().localPosition().z};
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
  // An explicit position replaces a pending one, which would otherwise be applied later and undo
  // this call.
  anchored_.given = false;
  Vector2 ref = AnchorReference();
  Vector3 lp = transform().localPosition();
  transform().SetLocalPosition({ref.x + p.x, ref.y + p.y, lp.z});
}

void RectTransform::ApplyPendingAnchoredPosition() {
  if (!anchored_.given) return;
  anchored_.given = false;
  SetAnchoredPosition(anchored_.value);
}

template <class F>
void RectTransform::KeepingAnchoredPosition(F&& change) {
  Vector2 a = anchoredPosition();
  change();
  SetAnchoredPosition(a);
}

void RectTransform::SetSizeDelta(Vector2 v) {
  if (v == sizeDelta_) return;
  // All descendants are recorded, not just direct children, because stretched children change size
  // too and shift the reference of those below them. This element is skipped: its own reference
  // does not depend on its size.
  std::vector<std::pair<RectTransform*, Vector2>> keep;
  for (RectTransform* r : GetComponentsInChildren<RectTransform>(true))
    if (r != this) keep.emplace_back(r, r->anchoredPosition());
  sizeDelta_ = v;
  for (auto& [r, a] : keep) r->SetAnchoredPosition(a);
}

void RectTransform::SetAnchorMin(Vector2 v) {
  KeepingAnchoredPosition([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
  KeepingAnchoredPosition([&] { anchorMax_ = v; });
}
void RectTransform::SetPivot(Vector2 v) {
  KeepingAnchoredPosition([&] { pivot_ = v; });
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2(sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y); }
Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Vector2(sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y));
}

// Moves the lower-left corner and leaves the upper-right in place. At width 100, pivot 0.5 and
// position 0, changing x from -50 to -30 gives offset 20, size 80 and position 10, so the right
// edge stays at 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  sizeDelta_ = sizeDelta_ - offset;
  SetAnchoredPosition(anchoredPosition() + Vector2(offset.x * (1 - pivot_.x), offset.y * (1 - pivot_.y)));
}

// The mirror case: raising x from 50 to 70 gives size 120 and position 10, and the left edge stays
// at 10 - 60 = -50.
void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  sizeDelta_ = sizeDelta_ + offset;
  SetAnchoredPosition(anchoredPosition() + Vector2(offset.x * pivot_.x, offset.y * pivot_.y));
}

// Solves rect() for the size delta: to be 300 wide under a 400 wide parent with anchors 0 to 1, it
// becomes -100. Only the given axis changes.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  float parentSize = 0;
  if (RectTransform* parent = parentRect()) parentSize = i == 0 ? parent->rect().width : parent->rect().height;
  sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  Rect r = rect();
  const Transform& t = transform();
  corners[0] = t.TransformPoint({r.xMin(), r.yMin(), 0});
  corners[1] = t.TransformPoint({r.xMin(), r.yMax(), 0});
  corners[2] = t.TransformPoint({r.xMax(), r.yMax(), 0});
  corners[3] = t.TransformPoint({r.xMax(), r.yMin(), 0});
}

// Testing in local space keeps the check exact for rotated or scaled elements. Points on the edges
// count as inside.
bool RectTransform::ContainsWorldPoint(const Vector3& world) const {
  Vector3 local = transform().InverseTransformPoint(world);
  Rect r = rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

void RectTransform::Awake() { ApplyPendingAnchoredPosition(); }

void RectTransform::OnFieldsChanged() {
  // An element read from a file without an anchored position (and not placed by a position of
  // its own) sits at its anchors, as the usual engine's default anchored position of zero
  // means; the transform's local zero would be the parent's pivot instead.
  if (!anchored_.given && transform().localPosition() == Vector3::zero) {
    anchored_.value = Vector2::zero;
    anchored_.given = true;
  }
  // The root of a fresh copy has no parent yet: it takes its place when it wakes.
  if (transform().parent()) ApplyPendingAnchoredPosition();
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::RectTransform)
