/*
 * Fills the rope list through the stage list's MakeButtons.
 */
#include "debugging/RopeSelection.h"

#include "debugging/StageSelection.h"
#include "engine/reflect/TypeRegistry.h"

namespace Tavo::HyperCasualGame::Setting {

// The null wiring is allowed, since MakeButtons tests it before each call.
void RopeSelection::Start() { StageSelection::MakeButtons(*this, 4, "Rope Length ", 3, nullptr); }

}  // namespace Tavo::HyperCasualGame::Setting

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Setting::RopeSelection)
