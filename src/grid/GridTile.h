#pragma once
// A rectangular grid of cells laid over a stage for authoring. Each cell has a marker object (a
// hidden label with the cell's number) whose position is the cell's centre from then on, so
// moving the markers moves the grid. Cell n is column n mod width of row n div width.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {
class Transform;
}

namespace Tavo::HyperCasualGame::Grid {

class GridTile {
 public:
  GridTile() = default;
  // Makes one marker per cell under `parent`. `cellSize` is (row spacing, 0, column spacing):
  // columns run along world x, rows along world z.
  GridTile(int width, int height, engine::Vector3 cellSize, engine::Vector3 originPosition, engine::Transform& parent);

  int Width() const { return width; }
  int Height() const { return height; }
  const std::vector<engine::Ref<engine::GameObject>>& GOArray() const { return goArray; }

  // The corner of cell (x, y).
  engine::Vector3 GetWorldPosition(int x, int y) const;
  // The centre of cell number `coordinate`.
  engine::Vector3 GetWorldPosition(int coordinate) const;
  // The marker's position of cell (x, y); (0, 0, 0) outside the grid or without a marker.
  engine::Vector3 GetCenterPosition(int x, int y) const;
  bool IsWithinRange(int x, int y) const;
  // Forgets the markers (they stay in the scene).
  void Clear();

  static void Reflect(engine::TypeInfo<GridTile>& t) {
    t.Field("width", &GridTile::width)
        .Field("height", &GridTile::height)
        .Field("cellSize", &GridTile::cellSize)
        .Field("originPosition", &GridTile::originPosition)
        .Field("GOArray", &GridTile::goArray);
  }

 private:
  int width = 0;
  int height = 0;
  engine::Vector3 cellSize{0, 0, 0};
  engine::Vector3 originPosition{0, 0, 0};
  std::vector<engine::Ref<engine::GameObject>> goArray;
};

}  // namespace Tavo::HyperCasualGame::Grid
