#include "debugging/DebugHandler.h"

#include "engine/reflect/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Debugging::DebugHandler)
