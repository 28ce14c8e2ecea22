#pragma once
#include <cstdint>

namespace Tavo::HyperCasualGame::Stage {

// The kind of floor under a part of a stage; stored as its number.
enum class AreaType : std::int32_t { None = 0, _1_ICE = 1, Goal = 5000 };

}  // namespace Tavo::HyperCasualGame::Stage
