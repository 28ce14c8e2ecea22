#pragma once
#include <cstdint>

#include "engine/reflect/NamedEnum.h"

namespace Tavo::HyperCasualGame::Stage {

// The kind of floor under a part of a stage.
#define DIDOZI_AREA_TYPES(E) E(None, 0) E(_1_ICE, 1) E(Goal, 5000)
ENGINE_NAMED_ENUM(AreaType, std::int32_t, DIDOZI_AREA_TYPES)

}  // namespace Tavo::HyperCasualGame::Stage
