/*
 * Lists the animation kinds once, as pairs of name and value for the enum macro.
 */
#pragma once
#include "engine/reflect/NamedEnum.h"

namespace Tavo::HyperCasualGame::Character {

#define DIDOZI_ANIMATION_TYPES(E) E(None, 0) E(Idle, 1) E(Run, 2) E(Goal, 5000)
ENGINE_NAMED_ENUM(AnimationType, int, DIDOZI_ANIMATION_TYPES)

}  // namespace Tavo::HyperCasualGame::Character
