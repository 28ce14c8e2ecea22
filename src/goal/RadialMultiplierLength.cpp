#include "goal/RadialMultiplierLength.h"

#include "engine/reflect/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Goal::RadialMultiplierLength)

namespace Tavo::HyperCasualGame::Goal {

void RadialMultiplierLength::SetMinigameMultiplierList(std::vector<MinigameMultiplier> list) {
  minigameMultiplierList = std::move(list);
  ApplyFill();
}

void RadialMultiplierLength::ApplyFill() {
  for (auto& sector : minigameMultiplierList)
    if (sector.image) sector.image->SetFillAmount(sector.value);
}

// The first bound not below the value wins, so sectors must ascend: with 0.3 and 0.7, 0.3 takes
// the first and 0.5 the second.
int RadialMultiplierLength::GetMultiplication(float value) const {
  for (const auto& sector : minigameMultiplierList)
    if (value <= sector.value) return sector.multiplication;
  return 1;
}

}  // namespace Tavo::HyperCasualGame::Goal
