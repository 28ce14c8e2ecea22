/*
 * Registers the floor marker for reflection; its members live in the header.
 */
#include "stage/AreaChangeCollision.h"

#include "engine/reflect/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Stage::AreaChangeCollision)
