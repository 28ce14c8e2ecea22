#include "goal/EndFloorInfo.h"
#include "goal/FloorInfo.h"

#include "engine/reflect/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Goal::FloorInfo)
ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Goal::EndFloorInfo)
