#pragma once
// Lays the authoring grid over the stage: one marker per cell under this object, re-centred so
// that the middle column sits on the generator. Play code never uses it.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeInfo.h"
#include "grid/GridTile.h"

namespace Tavo::HyperCasualGame::Grid {

class GridTileGenerator : public engine::MonoBehaviour {
 public:
  int Width() const { return width; }
  int Height() const { return height; }
  // The current grid; null before the first UpdateGridTile.
  GridTile* Grid() const { return grid.get(); }
  static bool IsDrawText() { return isDrawText; }

  virtual void UpdateGridTile();
  void SetGridTile(int width, int height);
  // A uniformly random column of `row` (written to `column`) and that cell's centre.
  engine::Vector3 GetRandomColumnPosition(int row, int& column) const;
  // The same among columns startCol .. endCol - 1.
  engine::Vector3 GetRandomColumnPosition(int row, int startCol, int endCol, int& column) const;
  engine::Vector3 GetPosition(int row, int column) const;
  engine::Vector3 GetPosition(int coordinate) const;
  void DestroyEmptyObject();
  void ToggleText();

  static void Reflect(engine::TypeInfo<GridTileGenerator>& t) {
    t.Field("isDrawGizmo", &GridTileGenerator::isDrawGizmo)
        .Field("width", &GridTileGenerator::width)
        .Field("height", &GridTileGenerator::height)
        .Field("verticalCellSize", &GridTileGenerator::verticalCellSize)
        .Field("horizontalCellSize", &GridTileGenerator::horizontalCellSize);
  }

 private:
  bool isDrawGizmo = false;
  int width = 0;
  int height = 0;
  float verticalCellSize = 0.0f;
  float horizontalCellSize = 0.0f;
  std::shared_ptr<GridTile> grid;
  static inline bool isDrawText = true;
};

}  // namespace Tavo::HyperCasualGame::Grid
