#pragma once
// Where a stage's play can end, read from the laid-out stage: the goal line, the reward floors
// past it and the depth of the lowest fall-out. The game manager holds the character to them
// whatever the bodies did: a character past the goal line has reached the goal at any height
// (a thin trigger is easily flown over or through), one below the floors or the fall-outs has
// fallen, and one that has not landed on a floor in time is set down on the nearest one.
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace Tavo::HyperCasualGame {

class StageBounds {
 public:
  // Nothing found (no goal laid out yet): `IsValid` is false and every test below says no.
  static StageBounds FromScene();

  bool IsValid() const { return hasGoal; }
  // The goal line's plane (its trigger's far face) and the floors' top and underside.
  float GoalLineZ() const { return goalLineZ; }
  float FloorsTop() const { return floorsTop; }
  float FloorsBottom() const { return floorsBottom; }
  // Below this a falling body has missed every fall-out.
  float FallOutDepth() const { return fallOutDepth; }

  bool IsPastGoalLine(const engine::Vector3& p) const { return hasGoal && p.z > goalLineZ; }
  bool IsBelowFloors(const engine::Vector3& p) const { return hasGoal && p.y < floorsBottom; }
  bool IsBelowFallOuts(const engine::Vector3& p) const { return hasFallOutDepth && p.y < fallOutDepth; }
  // A point on the top of the reward floor nearest to p (in plan), `lift` above it and at
  // least `inset` inside its edges; p itself without floors.
  engine::Vector3 NearestFloorPoint(const engine::Vector3& p, float lift, float inset) const;

  // For tests and stage lists of our own.
  void AddGoalLine(const engine::Bounds& line);
  void AddFloor(const engine::Bounds& floor);
  void AddFallOut(const engine::Bounds& fallOut);

 private:
  bool hasGoal = false;
  bool hasFallOutDepth = false;
  float goalLineZ = 0.0f;
  float floorsTop = 0.0f;
  float floorsBottom = 0.0f;
  float fallOutDepth = 0.0f;
  std::vector<engine::Bounds> floors;
};

}  // namespace Tavo::HyperCasualGame
