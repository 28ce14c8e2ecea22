/*
 * Places an element's active children and measures the room they need. Layout and PreferredSize
 * run the same steps in order: collect the children with their current sizes, let the subclass
 * replace those sizes, then arrange corners counted right and down from the content's top-left.
 * Layout goes on to shift those corners into the element's local space, where y grows upward, and
 * moves the child transforms. The cells are rebuilt on each call, so no result is kept between
 * passes.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Inactive children and those without a RectTransform get no cell, so they leave no gap. The size
// comes from rect(), which already includes any stretch by the anchors.
void LayoutGroup::Collect(std::vector<Cell>& cells) const {
  Transform& t = transform();
  for (int i = 0; i < t.childCount(); ++i) {
    Transform& child = t.GetChild(i);
    if (!child.gameObject().activeSelf()) continue;
    auto* rt = child.GetComponent<RectTransform>();
    if (!rt) continue;
    Rect r = rt->rect();
    cells.push_back({rt, {r.width, r.height}});
  }
}

Vector2 LayoutGroup::PreferredSize() {
  std::vector<Cell> cells;
  Collect(cells);
  SizeCells(cells);
  std::vector<Vector2> corners;
  Vector2 content = Arrange(cells, corners);
  return {content.x + padding_.left + padding_.right, content.y + padding_.top + padding_.bottom};
}

void LayoutGroup::Layout() {
  auto* self = GetComponent<RectTransform>();
  if (!self) return;
  std::vector<Cell> cells;
  Collect(cells);
  if (cells.empty()) return;
  SizeCells(cells);
  // With equal anchors the size delta is the whole size. With stretched anchors it is only added
  // to the parent's share, so writing the cell size there would give a wrong rectangle.
  for (auto& c : cells)
    if (c.rect->sizeDelta() != c.size && c.rect->anchorMin() == c.rect->anchorMax()) c.rect->SetSizeDelta(c.size);
  std::vector<Vector2> corners;
  Vector2 content = Arrange(cells, corners);

  // The free room inside the padding goes before the content by the alignment.
  Rect r = self->rect();
  float innerW = r.width - padding_.left - padding_.right, innerH = r.height - padding_.top - padding_.bottom;
  // The enum runs row by row in threes: LowerCenter is 7, so 7 % 3 = 1 gives fx 0.5 and 7 / 3 = 2
  // gives fy 1. With 100 free across and 40 down, the content shifts 50 right and 40 down. Content
  // larger than the inner room makes the difference negative and overflows by the same shares.
  int a = static_cast<int>(childAlignment_);
  float fx = (a % 3) * 0.5f, fy = (a / 3) * 0.5f;
  float left = r.x + padding_.left + (innerW - content.x) * fx;
  float top = r.yMax() - padding_.top - (innerH - content.y) * fy;

  for (std::size_t i = 0; i < cells.size(); ++i) {
    RectTransform& rt = *cells[i].rect;
    Vector2 pivot = rt.pivot();
    Transform& ct = rt.transform();
    Vector3 lp = ct.localPosition();
    // A local position places the pivot, not the corner. For a cell 40 high with pivot y 0.25 and
    // its top at 100, y becomes 100 - 40 * 0.75 = 70.
    Vector3 want(left + corners[i].x + cells[i].size.x * pivot.x, top - corners[i].y - cells[i].size.y * (1.0f - pivot.y), lp.z);
    // Only on change: moving bumps the world version of the subtree.
    if (lp != want) ct.SetLocalPosition(want);
  }
}

// Needs two passes, since the cross extent is known only after all cells are seen. Widths 30 and
// 50 with spacing 10 give corners at 0 and 40 and a length of 90.
Vector2 HorizontalOrVerticalLayoutGroup::ArrangeAlong(bool horizontal, const std::vector<Cell>& cells,
                                                     std::vector<Vector2>& corners) const {
  corners.clear();
  float along = 0.0f, across = 0.0f;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) along += spacing_;
    corners.push_back(horizontal ? Vector2(along, 0) : Vector2(0, along));
    along += horizontal ? cells[i].size.x : cells[i].size.y;
    across = std::max(across, horizontal ? cells[i].size.y : cells[i].size.x);
  }
  // Children narrower than the widest line up by the alignment across the row or column.
  int a = static_cast<int>(childAlignment());
  float f = horizontal ? (a / 3) * 0.5f : (a % 3) * 0.5f;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (horizontal) corners[i].y = (across - cells[i].size.y) * f;
    else corners[i].x = (across - cells[i].size.x) * f;
  }
  return horizontal ? Vector2(along, across) : Vector2(across, along);
}

int GridLayoutGroup::Columns(int count) const {
  int n = std::max(1, constraintCount_);
  switch (constraint_) {
    case Constraint::FixedColumnCount: return n;
    // Rounds up so that the rows suffice: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
    case Constraint::FixedRowCount: return std::max(1, (count + n - 1) / n);
    case Constraint::Flexible: break;
  }
  // As many as fit the width inside the padding.
  auto* self = GetComponent<RectTransform>();
  float w = self ? self->rect().width - padding().left - padding().right : cellSize_.x;
  // n columns have n - 1 gaps, so one more spacing is added to the width before dividing: width
  // 320, cell 100 and spacing 10 give 330 / 110 = 3. The minimum of 1 keeps Arrange from dividing
  // by zero when the width is too small for one cell.
  return std::max(1, static_cast<int>(std::floor((w + spacing_.x) / (cellSize_.x + spacing_.x))));
}

void GridLayoutGroup::SizeCells(std::vector<Cell>& cells) const {
  for (auto& c : cells) c.size = cellSize_;
}

Vector2 GridLayoutGroup::Arrange(const std::vector<Cell>& cells, std::vector<Vector2>& corners) const {
  corners.clear();
  const int count = static_cast<int>(cells.size());
  const int cols = Columns(count);
  for (int i = 0; i < count; ++i)
    corners.emplace_back((i % cols) * (cellSize_.x + spacing_.x), (i / cols) * (cellSize_.y + spacing_.y));
  // Only columns in use count towards the size: 2 cells in a 4-column grid are 2 columns wide, so
  // Layout aligns what is filled rather than the empty columns.
  const int usedCols = std::min(cols, count), rows = count == 0 ? 0 : (count + cols - 1) / cols;
  return {usedCols * cellSize_.x + std::max(0, usedCols - 1) * spacing_.x,
          rows * cellSize_.y + std::max(0, rows - 1) * spacing_.y};
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::HorizontalLayoutGroup)
ENGINE_REGISTER_TYPE(engine::VerticalLayoutGroup)
ENGINE_REGISTER_TYPE(engine::GridLayoutGroup)
