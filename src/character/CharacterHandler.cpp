#include "character/CharacterHandler.h"

#include "engine/reflect/TypeRegistry.h"

#include "audio/AudioHandler.h"
#include "character/AnimatorController.h"
#include "character/PlayerCollision.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "roles/IGameManager.h"
#include "skin/SkinController.h"

namespace Tavo::HyperCasualGame::Character {

void CharacterHandler::Awake() {
  gm = IGameManager::sSingleton();
  if (gm) audioHandler = gm->Found<Audio::AudioHandler>();
  playerCollision = GetComponentInChildren<Character::PlayerCollision>(true);
  skinController = GetComponentInChildren<Skin::SkinController>(true);
  rgBody = GetComponentInChildren<engine::Rigidbody>(true);
  boxCol = GetComponentInChildren<engine::BoxCollider>(true);
  // The character hangs still until the stage starts.
  if (rgBody) rgBody->SetUseGravity(false);
}

void CharacterHandler::Start() {
  currentCharacter = transform().parent();
  animatorController = GetComponentInChildren<Character::AnimatorController>(true);
  // The pointer names a virtual method, so an override in a derived class is what runs when the
  // event fires.
  if (gm) gm->OnStartPlayingEvent().Subscribe(this, &CharacterHandler::StartAnimation);
}

void CharacterHandler::OnDestroy() {
  if (gm) gm->OnStartPlayingEvent().Unsubscribe(this, &CharacterHandler::StartAnimation);
}

Character::PlayerCollision* CharacterHandler::PlayerCollision() const { return playerCollision.get(); }

Skin::SkinController* CharacterHandler::SkinController() const { return skinController.get(); }

// Works in world axes: at position (0, 2, 5) with a box centre of (0, 1, 0) it gives (0, 3, 5).
// Without a box it is the plain position.
engine::Vector3 CharacterHandler::Center() const {
  engine::Vector3 p = transform().position();
  if (boxCol) p += boxCol->center();
  return p;
}

void CharacterHandler::StartAnimation() {
  isControl = true;
  if (rgBody) rgBody->SetUseGravity(true);
}

void CharacterHandler::CollectCoin(int, Helper::ArithmeticOperator) {}

void CharacterHandler::ClearStage(std::function<void()>) {}

void CharacterHandler::GameOver() {}

}  // namespace Tavo::HyperCasualGame::Character
