#pragma once
// A text readout of the player's didozi count while the stage is played.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/TextLabel.h"

namespace Tavo::HyperCasualGame::Character {
class PlayerController;
class PlayerCollision;
}  // namespace Tavo::HyperCasualGame::Character

namespace Tavo::HyperCasualGame::UI {

class PlayerInfoUI : public engine::MonoBehaviour {
 public:
  static void Reflect(engine::TypeInfo<PlayerInfoUI>&) {}

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::TextLabel> tmp;
  engine::Ref<Character::PlayerController> playerController;
  engine::Ref<Character::PlayerCollision> playerCollision;
};

}  // namespace Tavo::HyperCasualGame::UI
