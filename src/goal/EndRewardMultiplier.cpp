#include "goal/EndRewardMultiplier.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Goal::EndRewardMultiplier)

namespace Tavo::HyperCasualGame::Goal {

void EndRewardMultiplier::SetMultiplier(int multiplier) {
  engine::Log::Debug("x " + std::to_string(multiplier));
  multiplyBy = multiplier;
}

}  // namespace Tavo::HyperCasualGame::Goal
