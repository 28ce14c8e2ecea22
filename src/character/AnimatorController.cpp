#include "character/AnimatorController.h"

#include "engine/reflect/TypeRegistry.h"

#include "roles/IGameManager.h"

// The engine's animator controller asset already goes by "AnimatorController" in scene files,
// so the character's holder is written "CharacterAnimatorController" there.
namespace {
[[maybe_unused]] const bool registered = ::engine::TypeRegistry::Register<Tavo::HyperCasualGame::Character::AnimatorController>(
    "CharacterAnimatorController");
}
