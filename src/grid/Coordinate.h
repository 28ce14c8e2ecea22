#pragma once

namespace Tavo::HyperCasualGame::Grid {

// A cell of the authoring grid by row and column.
struct Coordinate {
  int row = 0;
  int column = 0;

  Coordinate() = default;
  Coordinate(int row, int column) : row(row), column(column) {}
};

}  // namespace Tavo::HyperCasualGame::Grid
