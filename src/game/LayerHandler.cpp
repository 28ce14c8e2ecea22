/*
 * Enters the layer-number component in the engine's type registry.
 */
#include "game/LayerHandler.h"

#include "engine/reflect/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::LayerHandler)
