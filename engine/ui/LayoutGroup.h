#pragma once
// Lays out the active children of an element: in a row (HorizontalLayoutGroup), a column
// (VerticalLayoutGroup) or a grid of equal cells (GridLayoutGroup), inside the element's
// rectangle less its padding, aligned by childAlignment. Children keep their own size (grid
// cells set theirs); their positions follow the group. A page of buttons copied from a template
// thus lays itself out: the group places new and re-activated children when it is enabled and
// after each frame's updates (LateUpdate), or at once through Layout().
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class RectTransform;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  static void Reflect(TypeInfo<RectOffset>& t) {
    t.Field("left", &RectOffset::left).Field("right", &RectOffset::right);
    t.Field("top", &RectOffset::top).Field("bottom", &RectOffset::bottom);
  }
};

enum class TextAnchor {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
  MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

class LayoutGroup : public MonoBehaviour {
 public:
  const RectOffset& padding() const { return padding_; }
  void SetPadding(const RectOffset& p) { padding_ = p; }
  TextAnchor childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor a) { childAlignment_ = a; }

  // Places the children now.
  void Layout();
  // The size the children take with the padding (what a scroll view's content would need).
  Vector2 PreferredSize();

  void OnEnable() override { Layout(); }
  void LateUpdate() override { Layout(); }

  template <class T>
  static void Reflect(T& t) {
    t.Field("padding", &LayoutGroup::padding_);
    t.Field("childAlignment", &LayoutGroup::childAlignment_);
  }

 protected:
  struct Cell {
    RectTransform* rect;
    Vector2 size;
  };
  // Top-left corners of each cell, from the content's top-left, and the content's size.
  virtual Vector2 Arrange(const std::vector<Cell>& cells, std::vector<Vector2>& corners) const = 0;
  virtual void SizeCells(std::vector<Cell>&) const {}

 private:
  void Collect(std::vector<Cell>& cells) const;
  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return spacing_; }
  void SetSpacing(float s) { spacing_ = s; }

  template <class T>
  static void Reflect(T& t) {
    LayoutGroup::Reflect(t);
    t.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing_);
  }

 protected:
  Vector2 ArrangeAlong(bool horizontal, const std::vector<Cell>& cells, std::vector<Vector2>& corners) const;

 private:
  float spacing_ = 0.0f;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  static void Reflect(TypeInfo<HorizontalLayoutGroup>& t) { HorizontalOrVerticalLayoutGroup::Reflect(t); }

 protected:
  Vector2 Arrange(const std::vector<Cell>& cells, std::vector<Vector2>& corners) const override {
    return ArrangeAlong(true, cells, corners);
  }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  static void Reflect(TypeInfo<VerticalLayoutGroup>& t) { HorizontalOrVerticalLayoutGroup::Reflect(t); }

 protected:
  Vector2 Arrange(const std::vector<Cell>& cells, std::vector<Vector2>& corners) const override {
    return ArrangeAlong(false, cells, corners);
  }
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  const Vector2& cellSize() const { return cellSize_; }
  void SetCellSize(Vector2 s) { cellSize_ = s; }
  const Vector2& spacing() const { return spacing_; }
  void SetSpacing(Vector2 s) { spacing_ = s; }
  Constraint constraint() const { return constraint_; }
  void SetConstraint(Constraint c, int count) { constraint_ = c; constraintCount_ = count; }

  static void Reflect(TypeInfo<GridLayoutGroup>& t) {
    LayoutGroup::Reflect(t);
    t.Field("cellSize", &GridLayoutGroup::cellSize_);
    t.Field("spacing", &GridLayoutGroup::spacing_);
    t.Field("constraint", &GridLayoutGroup::constraint_);
    t.Field("constraintCount", &GridLayoutGroup::constraintCount_);
  }

 protected:
  Vector2 Arrange(const std::vector<Cell>& cells, std::vector<Vector2>& corners) const override;
  void SizeCells(std::vector<Cell>& cells) const override;

 private:
  int Columns(int count) const;
  Vector2 cellSize_{100.0f, 100.0f};
  Vector2 spacing_{0.0f, 0.0f};
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

}  // namespace engine
