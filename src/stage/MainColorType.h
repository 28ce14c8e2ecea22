/*
 * Defines the item colours as one list of names and fixed numbers, from which ENGINE_NAMED_ENUM
 * makes MainColorType.
 */
#pragma once
#include <cstdint>

#include "engine/reflect/NamedEnum.h"

namespace Tavo::HyperCasualGame::Stage {

#define DIDOZI_MAIN_COLOR_TYPES(E) \
  E(None, 0) E(Red, 1) E(Blue, 2) E(Green, 3) E(Yellow, 4) E(Orange, 5) E(Purple, 6) E(Brown, 7) E(Black, 8)
ENGINE_NAMED_ENUM(MainColorType, std::int32_t, DIDOZI_MAIN_COLOR_TYPES)

}  // namespace Tavo::HyperCasualGame::Stage
