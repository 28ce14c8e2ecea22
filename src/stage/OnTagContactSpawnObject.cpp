/*
 * Registers the shared spawn handler type; its behaviour is inline in the header.
 */
#include "stage/OnTagContactSpawnObject.h"

#include "engine/reflect/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Stage::OnTagContactSpawnObject)
