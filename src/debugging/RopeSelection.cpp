#include "debugging/RopeSelection.h"

#include "debugging/StageSelection.h"
#include "engine/reflect/TypeRegistry.h"

namespace Tavo::HyperCasualGame::Debugging {

// The null wiring is allowed, since MakeButtons tests it before each call.
void RopeSelection::Start() { StageSelection::MakeButtons(*this, 4, "Rope Length ", 3, nullptr); }

}  // namespace Tavo::HyperCasualGame::Debugging

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Debugging::RopeSelection)
