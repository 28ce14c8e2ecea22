#include "goal/NormalButton_FlowOfCoins.h"

#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Goal::NormalButton_FlowOfCoins)

namespace Tavo::HyperCasualGame::Goal {

void NormalButton_FlowOfCoins::Awake() {
  // The press of the button on the same object collects.
  if (auto* button = GetComponent<engine::Button>()) button->onClick.Subscribe(this, &NormalButton_FlowOfCoins::FlowOfCoinsEvent);
}

void NormalButton_FlowOfCoins::Initialize(int coinCount) {
  collected = false;
  if (tmp) tmp->SetText(std::to_string(coinCount) + " <sprite=0>");
}

void NormalButton_FlowOfCoins::FlowOfCoinsEvent() {
  if (!tmp || collected) return;
  std::string text = tmp->text();
  if (auto cut = text.find('<'); cut != std::string::npos) text.resize(cut);
  const auto first = text.find_first_not_of(" \t");
  const auto last = text.find_last_not_of(" \t");
  if (first == std::string::npos) return;
  int amount = 0;
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  auto [ptr, ec] = std::from_chars(begin, end, amount);
  // A label that is not a number is a set-up fault: nothing is paid.
  if (ec != std::errc() || ptr != end) return;
  collected = true;
  onFlowOfCoinsEvent.Invoke(amount);
}

}  // namespace Tavo::HyperCasualGame::Goal
