#pragma once
#include <cstdint>

#include "engine/reflect/NamedEnum.h"

namespace Tavo::HyperCasualGame::Stage {

// The physics contact a contact handler reacts to.
#define DIDOZI_CONTACT_TYPES(E) E(Collision, 0) E(Trigger, 1)
ENGINE_NAMED_ENUM(ContactType, std::int32_t, DIDOZI_CONTACT_TYPES)

}  // namespace Tavo::HyperCasualGame::Stage
