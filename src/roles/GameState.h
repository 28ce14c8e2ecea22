#pragma once
#include <cstdint>

#include "engine/reflect/NamedEnum.h"

namespace Tavo::HyperCasualGame {

// The state of one stage. Only the game manager writes it.
#define DIDOZI_GAME_STATES(E)                                                                     \
  E(TitleScreen, 0) E(Initialize, 1) E(StageStart, 2) E(Playing, 3) E(ClearStage, 4) E(Goal, 5)   \
  E(EndAnimation, 6) E(Restart, 7) E(Result, 8) E(GameOver, 9) E(GoalAnimation, 10) E(BeforeGoal, 11)
ENGINE_NAMED_ENUM(GameState, std::int32_t, DIDOZI_GAME_STATES)

}  // namespace Tavo::HyperCasualGame
