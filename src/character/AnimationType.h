#pragma once

namespace Tavo::HyperCasualGame::Character {

enum class AnimationType : int { None = 0, Idle = 1, Run = 2, Goal = 5000 };

}  // namespace Tavo::HyperCasualGame::Character
