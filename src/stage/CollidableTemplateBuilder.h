#pragma once
// Makes the systematic stage item templates from the base ones, so that they need no files:
// "Stage_MultiplierX7" is the base gate with its operator and number, "Stage_DivisionX3_ZMove_1"
// that gate with a back-and-forth along z, "Stage_Gold_Coin_XZMove_2" the gold coin moving on
// two axes. The variant number picks how far and how fast an item swings.
#include <memory>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace Tavo::HyperCasualGame::Stage {

class CollidableTemplateBuilder {
 public:
  CollidableTemplateBuilder() = delete;

  static constexpr std::string_view kKeyPrefix = "Stage_";
  static constexpr std::string_view kGateBase = "Stage_Gate";

  // Registers the builder with the asset registry (done once at start-up).
  static bool Register();
  // The template of a key, or null when the key is not one of the built families.
  static std::unique_ptr<engine::GameObject> Build(std::string_view key);

  // How far (offset of one end) and how fast a moving kind swings.
  static engine::Vector3 MoveRange(int axes, int variant, bool isGate);
  static float MoveDuration(int variant);
};

}  // namespace Tavo::HyperCasualGame::Stage
