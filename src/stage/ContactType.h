#pragma once
#include <cstdint>

namespace Tavo::HyperCasualGame::Stage {

// The physics contact a contact handler reacts to.
enum class ContactType : std::int32_t { Collision = 0, Trigger = 1 };

}  // namespace Tavo::HyperCasualGame::Stage
