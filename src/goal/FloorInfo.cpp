/*
 * Registers both end-floor component types, whose code is in their headers.
 */
#include "goal/EndFloorInfo.h"
#include "goal/FloorInfo.h"

#include "engine/reflect/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::FloorInfo)
ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::EndFloorInfo)
