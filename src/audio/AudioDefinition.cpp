/*
 * Registers the AudioDefinition asset type with the engine's type registry.
 */
#include "audio/AudioDefinition.h"

#include "engine/reflect/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Audio::AudioDefinition)
