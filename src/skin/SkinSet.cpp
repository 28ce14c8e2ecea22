#include "skin/SkinSet.h"

#include "engine/reflect/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Character::Skin::SkinSet)
