/*
 * Zeroes the local position on each enable and leaves rotation and scale as they were; without a
 * parent that means the world origin.
 */
#include "stage/OnEnableResetLocalPosition.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Stage::OnEnableResetLocalPosition)

namespace Tavo::HyperCasualGame::Stage {

void OnEnableResetLocalPosition::OnEnable() { transform().SetLocalPosition(engine::Vector3(0, 0, 0)); }

}  // namespace Tavo::HyperCasualGame::Stage
