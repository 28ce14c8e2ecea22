/*
 * Registers the stage list asset and gives its CSV header, whatever stageList holds.
 */
#include "stage/StageDefinition.h"

#include "engine/reflect/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Stage::StageDefinition)

namespace Tavo::HyperCasualGame::Stage {

std::string StageDefinition::ToCSV() const { return "StageID,Grid,Coords,"; }

}  // namespace Tavo::HyperCasualGame::Stage
