#include "grid/GridTile.h"

#include <string>

#include "engine/core/Transform.h"

namespace Tavo::HyperCasualGame::Grid {

namespace {

// The marker of one cell: its number, lying flat on the floor, hidden until the author asks.
engine::GameObject& CreateMarker(int number, const engine::Vector3& centre) {
  engine::GameObject& marker = engine::GameObject::Create(std::to_string(number));
  marker.transform().SetPosition(centre);
  marker.transform().SetEulerAngles(engine::Vector3(90, 0, 0));
  return marker;
}

}  // namespace

GridTile::GridTile(int width, int height, engine::Vector3 cellSize, engine::Vector3 originPosition,
                   engine::Transform& parent)
    : width(width), height(height), cellSize(cellSize), originPosition(originPosition) {
  goArray.resize(static_cast<std::size_t>(width > 0 && height > 0 ? width * height : 0));
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const int number = x + y * width;
      engine::Vector3 centre = GetWorldPosition(x, y) + cellSize * 0.5f;
      engine::GameObject& marker = CreateMarker(number, centre);
      marker.transform().SetParent(&parent, true);
      goArray[static_cast<std::size_t>(number)] = &marker;
    }
  }
}

// With cellSize (2, 0, 3) and the origin at zero, x = 1 and y = 2 give (3, 0, 4).
engine::Vector3 GridTile::GetWorldPosition(int x, int y) const {
  return engine::Vector3(cellSize.z * static_cast<float>(x), 0.0f, cellSize.x * static_cast<float>(y)) +
         originPosition;
}

engine::Vector3 GridTile::GetWorldPosition(int coordinate) const {
  // Guards the division below against a zero width; a number past the last cell yields a row that
  // GetCenterPosition rejects.
  if (width <= 0 || coordinate < 0) return engine::Vector3(0, 0, 0);
  return GetCenterPosition(coordinate % width, coordinate / width);
}

engine::Vector3 GridTile::GetCenterPosition(int x, int y) const {
  if (!IsWithinRange(x, y)) return engine::Vector3(0, 0, 0);
  const engine::Ref<engine::GameObject>& marker = goArray[static_cast<std::size_t>(x + y * width)];
  return marker ? marker->transform().position() : engine::Vector3(0, 0, 0);
}

bool GridTile::IsWithinRange(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }

void GridTile::Clear() {
  for (auto& marker : goArray) marker = nullptr;
}

}  // namespace Tavo::HyperCasualGame::Grid
