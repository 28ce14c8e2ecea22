#pragma once
#include <cstdint>

namespace Tavo::HyperCasualGame {

// The state of one stage. Only the game manager writes it.
enum class GameState : std::int32_t {
  TitleScreen = 0,
  Initialize = 1,
  StageStart = 2,
  Playing = 3,
  ClearStage = 4,
  Goal = 5,
  EndAnimation = 6,
  Restart = 7,
  Result = 8,
  GameOver = 9,
  GoalAnimation = 10,
  BeforeGoal = 11,
};

}  // namespace Tavo::HyperCasualGame
