#pragma once
// The 2D layout of a UI element, beside its Transform: anchors in the parent's rectangle, a
// pivot, a size delta and an anchored position. The Transform stays the one truth for
// position: anchoredPosition() is read from the local position (local position = the anchor
// reference point in the parent's rectangle + anchoredPosition), and setting it moves the
// Transform. So code that moves UI through transforms and code that uses anchored positions
// agree. Scene files may give either "position" on the object or "anchoredPosition" here.
//
// Under a screen-space canvas, world positions are screen pixels (bottom-left origin), as in
// the usual engine.
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class RectTransform;

// The anchored position as a field: written from the live transform, read back into it once
// the element is placed in its parent.
struct AnchoredPositionField {
  Vector2 value;
  bool given = false;
  const RectTransform* owner = nullptr;
};

template <>
struct Codec<AnchoredPositionField> {
  static void Read(const nlohmann::json& j, AnchoredPositionField& v, ReadContext& ctx);
  static void Write(nlohmann::json& j, const AnchoredPositionField& v, WriteContext& ctx);
  static void Copy(AnchoredPositionField& d, const AnchoredPositionField& s, RemapContext& ctx);
};

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  RectTransform();

  const Vector2& anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v);
  const Vector2& anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v);
  const Vector2& pivot() const { return pivot_; }
  void SetPivot(Vector2 v);
  const Vector2& sizeDelta() const { return sizeDelta_; }
  // Children keep their anchored positions as the rectangle grows or shrinks.
  void SetSizeDelta(Vector2 v);
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);
  Vector3 anchoredPosition3D() const;
  // Edges relative to the anchors (lower-left and upper-right corners).
  Vector2 offsetMin() const;
  void SetOffsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void SetOffsetMax(Vector2 v);
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in local space, relative to the pivot.
  Rect rect() const;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 corners[4]) const;
  // Whether a world point (e.g. a screen point under a screen-space canvas) falls inside.
  bool ContainsWorldPoint(const Vector3& world) const;

  RectTransform* parentRect() const;
  // Where in the parent's local space the anchors put this element's pivot before the
  // anchored position is added.
  Vector2 AnchorReference() const;

  void Awake() override;
  void OnFieldsChanged() override;

  static void Reflect(TypeInfo<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin_);
    t.Field("anchorMax", &RectTransform::anchorMax_);
    t.Field("pivot", &RectTransform::pivot_);
    t.Field("sizeDelta", &RectTransform::sizeDelta_);
    t.Field("anchoredPosition", &RectTransform::anchored_);
  }

 private:
  friend struct Codec<AnchoredPositionField>;
  // Keeps the anchored position while anchors or pivot change, as the usual engine does.
  template <class F>
  void KeepingAnchoredPosition(F&& change);
  void ApplyPendingAnchoredPosition();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  AnchoredPositionField anchored_;
};

}  // namespace engine
