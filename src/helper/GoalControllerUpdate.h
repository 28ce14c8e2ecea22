/*
 * Holds five floats that are set together at construction and read back one by one through
 * getters. There are no setters, so changing one value means assigning a whole new record.
 */
#pragma once
// The goal sequence's remote tuning values.

namespace Tavo::HyperCasualGame::RemoteService {

class GoalControllerUpdate {
 public:
  // Each getter returns 0 on a record built this way.
  GoalControllerUpdate() = default;
  // All five parameters are floats, so swapped arguments still compile; keep callers in this
  // order.
  GoalControllerUpdate(float playerEndMoveDuration, float force, float scoreMultiplier, float minJumpForce,
                       float maxJumpForce)
      : playerEndMoveDuration(playerEndMoveDuration),
        force(force),
        scoreMultiplier(scoreMultiplier),
        minJumpForce(minJumpForce),
        maxJumpForce(maxJumpForce) {}

  float PlayerEndMoveDuration() const { return playerEndMoveDuration; }
  float Force() const { return force; }
  float ScoreMultiplier() const { return scoreMultiplier; }
  float MinJumpForce() const { return minJumpForce; }
  float MaxJumpForce() const { return maxJumpForce; }

 private:
  float playerEndMoveDuration = 0;
  float force = 0;
  float scoreMultiplier = 0;
  float minJumpForce = 0;
  float maxJumpForce = 0;
};

}  // namespace Tavo::HyperCasualGame::RemoteService
