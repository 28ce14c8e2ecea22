#include "stage/OnPlayerContactChangeToState.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "roles/IGameManager.h"
#include "layers/LayerHandler.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Stage::OnPlayerContactChangeToState)

namespace Tavo::HyperCasualGame::Stage {

void OnPlayerContactChangeToState::OnCollisionEnter(engine::Collision& collision) {
  if (contactType == ContactType::Collision) ChangeState(collision.gameObject().layer());
}

void OnPlayerContactChangeToState::OnTriggerEnter(engine::Collider& other) {
  if (contactType == ContactType::Trigger) ChangeState(other.gameObject().layer());
}

void OnPlayerContactChangeToState::ChangeState(int layer) {
  IGameManager* gm = IGameManager::sSingleton();
  // Later touches are dropped once the end is reached, so a minion that falls after the goal
  // cannot also cause a game over.
  if (!gm || gm->IsReachTheEnd()) return;
  if (layer != LayerHandler::PlayerLayer() && layer != LayerHandler::MinionLayer()) return;
  // Any other configured state makes the touch do nothing.
  if (changeToGameState == GameState::Goal) gm->HitGoal();
  else if (changeToGameState == GameState::GameOver) gm->GameOver();
}

}  // namespace Tavo::HyperCasualGame::Stage
