// Where a stage can end: the goal line's plane, the floors past it and the fall-outs' depth.
#include <gtest/gtest.h>

#include "game/StageBounds.h"

namespace {

using engine::Bounds;
using engine::Vector3;
using Tavo::HyperCasualGame::StageBounds;

// The goal of a stage at z 100: its line, three floors of 3 m from z 101, 6 m wide, tops at 0,
// and a fall-out from y -7 to -5.
StageBounds Goal() {
  StageBounds b;
  b.AddGoalLine(Bounds({0, 20, 100}, {6, 40, 0.4f}));
  for (int i = 0; i < 3; ++i) b.AddFloor(Bounds({0, -0.5f, 102.5f + 3.0f * i}, {6, 1, 2.95f}));
  b.AddFallOut(Bounds({0, -6, 95}, {60, 2, 17}));
  return b;
}

TEST(StageBounds, TellsGoalFallAndWhereToSetTheCharacterDown) {
  const StageBounds b = Goal();
  ASSERT_TRUE(b.IsValid());
  EXPECT_FLOAT_EQ(b.GoalLineZ(), 100.2f);
  EXPECT_FLOAT_EQ(b.FloorsTop(), 0.0f);
  EXPECT_FLOAT_EQ(b.FloorsBottom(), -1.0f);
  EXPECT_FLOAT_EQ(b.FallOutDepth(), -8.0f);
  EXPECT_FALSE(b.IsPastGoalLine({0, 300, 99}));
  EXPECT_TRUE(b.IsPastGoalLine({-12, 300, 101})) << "over or beside the line, at any height";
  EXPECT_TRUE(b.IsBelowFloors({0, -1.2f, 103}));
  EXPECT_FALSE(b.IsBelowFloors({0, 0.3f, 103}));
  EXPECT_TRUE(b.IsBelowFallOuts({0, -9, 50}));
  EXPECT_FALSE(b.IsBelowFallOuts({0, -6, 50}));

  struct Case {
    const char* what;
    Vector3 at, spot;
  };
  const Case cases[] = {
      {"over the second floor", {1, 5, 105.5f}, {1, 0.5f, 105.5f}},
      {"fallen under the first", {0.5f, -40, 101.5f}, {0.5f, 0.5f, 101.775f}},
      {"flown past the last", {0, 298, 3354}, {0, 0.5f, 109.225f}},
      {"beside the floors", {-12, -3, 105}, {-2.25f, 0.5f, 105}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vector3 spot = b.NearestFloorPoint(c.at, 0.5f, 0.75f);
    EXPECT_NEAR(spot.x, c.spot.x, 1e-4f);
    EXPECT_NEAR(spot.y, c.spot.y, 1e-4f);
    EXPECT_NEAR(spot.z, c.spot.z, 1e-4f);
  }
}

TEST(StageBounds, WithoutAGoalLaidOutNothingIsJudged) {
  const StageBounds b;
  EXPECT_FALSE(b.IsValid());
  EXPECT_FALSE(b.IsPastGoalLine({0, 0, 1e6f}));
  EXPECT_FALSE(b.IsBelowFloors({0, -1e6f, 0}));
  EXPECT_FALSE(b.IsBelowFallOuts({0, -1e6f, 0}));
  const Vector3 p{1, 2, 3};
  EXPECT_EQ(b.NearestFloorPoint(p, 0.5f, 0.75f), p);
}

}  // namespace
