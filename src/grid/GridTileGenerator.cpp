#include "grid/GridTileGenerator.h"

#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"
#include "helper/TransformHelper.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Grid::GridTileGenerator)

namespace Tavo::HyperCasualGame::Grid {

void GridTileGenerator::UpdateGridTile() {
  if (width == 0 || height == 0) return;
  if (grid) grid->Clear();
  engine::Transform& self = transform();
  while (self.childCount() > 0) engine::Object::DestroyImmediate(self.GetChild(self.childCount() - 1).gameObject());

  grid = std::make_shared<GridTile>(width, height, engine::Vector3(verticalCellSize, 0, horizontalCellSize),
                                    self.position(), self);
  isDrawText = false;

  // Centre the grid on the generator: move with the markers to the offset, step back without
  // them, then return with them to where the generator stood. For an even width the centre is
  // the line left of the middle column (the half-cell step goes by the width, not by the
  // middle column's index, which would leave widths 5, 6, 9, 10 ... a cell off).
  const engine::Vector3 p = self.position();
  const int middle = width / 2;
  float x0 = grid->GetCenterPosition(middle, 0).x;
  if (width % 2 == 0) x0 -= horizontalCellSize * 0.5f;
  engine::Vector3 shifted = self.position();
  shifted.x -= x0;
  self.SetPosition(shifted);
  Tavo::Helper::TransformHelper::Unparent_ChangePos_Reparent(self, engine::Vector3(0, 0, self.position().z));
  self.SetPosition(p);
}

void GridTileGenerator::SetGridTile(int newWidth, int newHeight) {
  width = newWidth;
  height = newHeight;
  UpdateGridTile();
}

engine::Vector3 GridTileGenerator::GetRandomColumnPosition(int row, int& column) const {
  column = engine::Random::Range(0, width);
  return GetPosition(row, column);
}

engine::Vector3 GridTileGenerator::GetRandomColumnPosition(int row, int startCol, int endCol, int& column) const {
  column = engine::Random::Range(startCol, endCol);
  return GetPosition(row, column);
}

engine::Vector3 GridTileGenerator::GetPosition(int row, int column) const {
  return grid ? grid->GetCenterPosition(column, row) : engine::Vector3(0, 0, 0);
}

engine::Vector3 GridTileGenerator::GetPosition(int coordinate) const {
  return grid ? grid->GetWorldPosition(coordinate) : engine::Vector3(0, 0, 0);
}

void GridTileGenerator::DestroyEmptyObject() {
  engine::Transform& self = transform();
  std::vector<engine::GameObject*> empty;
  for (int i = 0; i < self.childCount(); ++i)
    if (self.GetChild(i).childCount() == 0) empty.push_back(&self.GetChild(i).gameObject());
  for (engine::GameObject* go : empty) engine::Object::DestroyImmediate(go);
}

void GridTileGenerator::ToggleText() {
  isDrawText = !isDrawText;
  for (GridTileGenerator* generator : engine::GameObject::FindObjectsOfType<GridTileGenerator>(true)) {
    engine::Transform& t = generator->transform();
    for (int i = 0; i < t.childCount(); ++i)
      if (auto* renderer = t.GetChild(i).GetComponent<engine::Renderer>()) renderer->SetEnabled(isDrawText);
  }
}

}  // namespace Tavo::HyperCasualGame::Grid
