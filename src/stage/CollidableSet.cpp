/*
 * Registers CollidableSet with the type registry; its behaviour is all in the header.
 */
#include "stage/CollidableSet.h"

#include "engine/reflect/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Stage::CollidableSet)
