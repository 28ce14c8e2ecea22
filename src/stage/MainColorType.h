#pragma once
#include <cstdint>

namespace Tavo::HyperCasualGame::Stage {

enum class MainColorType : std::int32_t {
  None = 0,
  Red = 1,
  Blue = 2,
  Green = 3,
  Yellow = 4,
  Orange = 5,
  Purple = 6,
  Brown = 7,
  Black = 8,
};

}  // namespace Tavo::HyperCasualGame::Stage
