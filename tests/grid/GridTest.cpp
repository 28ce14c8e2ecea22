// The authoring grid: cell numbers, corners and centres, the re-centring of the generator.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/JsonUtility.h"
#include "engine/testing/Harness.h"
#include "grid/GridTile.h"
#include "grid/GridTileGenerator.h"

namespace {

using Tavo::HyperCasualGame::Grid::GridTile;
using Tavo::HyperCasualGame::Grid::GridTileGenerator;

// Checks the grid's arithmetic and the marker objects behind it, comparing positions within a
// small tolerance. The first test builds a grid directly under a parent; the others go through the
// generator, which builds its grid as its own children and shifts it so that the columns lie
// evenly about the generator. Cell numbers run along a row before going to the next. The grid
// takes the column first and the generator takes the row first, so arguments cannot be carried
// over unchanged.
void ExpectNear(const engine::Vector3& a, const engine::Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class Grid : public ::testing::Test {
 protected:
  engine::testing::Harness harness;
};

TEST_F(Grid, CellNumbersCornersAndCentres) {
  engine::GameObject& parent = harness.Create("Grid");
  GridTile grid(3, 2, engine::Vector3(2, 0, 2), engine::Vector3(0, 0, 0), parent.transform());
  ASSERT_EQ(grid.GOArray().size(), 6u);
  // Cell 4 is column 1 of row 1.
  ExpectNear(grid.GetWorldPosition(1, 1), engine::Vector3(2, 0, 2));
  ExpectNear(grid.GetCenterPosition(1, 1), engine::Vector3(3, 0, 3));
  // Cell 4 is 1 * 3 + 1 in a grid three wide. Given a cell number this call returns the centre,
  // whereas with column and row it returns the corner.
  ExpectNear(grid.GetWorldPosition(4), engine::Vector3(3, 0, 3));
  EXPECT_EQ(grid.GOArray()[4]->name(), "4");
  EXPECT_EQ(grid.GOArray()[4]->transform().parent(), &parent.transform());

  // Outside the grid the answer is the zero vector: column -1, column 3 of 3 and row 2 of 2. No
  // cell of this grid has its centre there, as the lowest is at (1, 0, 1).
  ExpectNear(grid.GetCenterPosition(-1, 0), engine::Vector3(0, 0, 0));
  ExpectNear(grid.GetCenterPosition(3, 0), engine::Vector3(0, 0, 0));
  ExpectNear(grid.GetCenterPosition(0, 2), engine::Vector3(0, 0, 0));

  // The markers are the centres from then on: moving the parent moves the grid.
  parent.transform().SetPosition(engine::Vector3(0, 0, 10));
  ExpectNear(grid.GetCenterPosition(1, 1), engine::Vector3(3, 0, 13));
  grid.Clear();
  // After Clear the grid answers as if the cell did not exist, yet the six markers are still
  // children of the parent right after the call.
  ExpectNear(grid.GetCenterPosition(1, 1), engine::Vector3(0, 0, 0));
  EXPECT_EQ(parent.transform().childCount(), 6);
}

GridTileGenerator& MakeGenerator(engine::testing::Harness& harness, engine::Vector3 at) {
  engine::GameObject& go = harness.Create("Generator");
  go.transform().SetPosition(at);
  auto& generator = go.AddComponent<GridTileGenerator>();
  // Sets the private-looking layout values by their serialized names; both cell sizes become 2,
  // which the expected positions below rely on.
  engine::JsonUtility::FromJsonOverwrite(R"({"verticalCellSize":2,"horizontalCellSize":2})", generator);
  return generator;
}

TEST_F(Grid, GeneratorCentresTheMiddleColumnOnItself) {
  struct Case {
    int width;
    std::vector<float> columnX;
  };
  // An odd width puts the middle cell on the generator, an even one the line between the two
  // middle cells, whatever the parity of the middle column's index (5 and 6 included).
  const Case cases[] = {
      {3, {-2, 0, 2}}, {4, {-3, -1, 1, 3}}, {5, {-4, -2, 0, 2, 4}}, {6, {-5, -3, -1, 1, 3, 5}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    GridTileGenerator& generator = MakeGenerator(harness, engine::Vector3(0, 0, 5));
    generator.SetGridTile(c.width, 2);
    ASSERT_NE(generator.Grid(), nullptr);
    ExpectNear(generator.transform().position(), engine::Vector3(0, 0, 5));
    EXPECT_EQ(generator.transform().childCount(), c.width * 2);
    for (int col = 0; col < c.width; ++col) {
      // A column's x is (col - (width - 1) / 2) * 2: for width 4, column 0 lies at -3. The first
      // row's centre is half a cell beyond the generator's z of 5, hence 6, and the second is at
      // 8.
      ExpectNear(generator.GetPosition(0, col), engine::Vector3(c.columnX[static_cast<std::size_t>(col)], 0, 6));
      ExpectNear(generator.GetPosition(1, col), engine::Vector3(c.columnX[static_cast<std::size_t>(col)], 0, 8));
    }
    // The number width + 1 is row 1, column 1, whatever the width.
    ExpectNear(generator.GetPosition(c.width + 1), generator.GetPosition(1, 1));
    EXPECT_FALSE(GridTileGenerator::IsDrawText());
  }
}

TEST_F(Grid, RebuildingReplacesTheMarkers) {
  GridTileGenerator& generator = MakeGenerator(harness, engine::Vector3(0, 0, 0));
  generator.SetGridTile(3, 3);
  engine::Ref<engine::GameObject> oldMarker = generator.Grid()->GOArray()[0];
  generator.SetGridTile(2, 2);
  // The reference tests false once its object is destroyed. No frame is stepped, so the old
  // markers must go during the rebuild itself.
  EXPECT_FALSE(oldMarker);
  EXPECT_EQ(generator.transform().childCount(), 4);
  EXPECT_EQ(generator.Grid()->GOArray().size(), 4u);
}

TEST_F(Grid, RandomColumnsStayInTheirRange) {
  GridTileGenerator& generator = MakeGenerator(harness, engine::Vector3(0, 0, 0));
  generator.SetGridTile(6, 2);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    // Starts at -1, so a call that failed to write the column would leave a value that the final
    // set does not contain.
    int column = -1;
    engine::Vector3 p = generator.GetRandomColumnPosition(1, 2, 5, column);
    seen.insert(column);
    ExpectNear(p, generator.GetPosition(1, column));
  }
  // The lower bound is included and the upper is not: 2 to 5 draws 2, 3 and 4. With 200 draws,
  // missing one of them by chance is practically impossible.
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
  seen.clear();
  for (int i = 0; i < 300; ++i) {
    int column = -1;
    generator.GetRandomColumnPosition(0, column);
    seen.insert(column);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(Grid, GeneratorWithZeroWidthDoesNothing) {
  engine::GameObject& go = harness.Create("Generator");
  // A child from before shows that a zero width returns before any clearing: it is still there and
  // no grid was made.
  engine::GameObject::Create("Leftover", go.transform());
  auto& generator = go.AddComponent<GridTileGenerator>();
  generator.SetGridTile(0, 4);
  EXPECT_EQ(generator.Grid(), nullptr);
  EXPECT_EQ(go.transform().childCount(), 1);
}

}  // namespace
