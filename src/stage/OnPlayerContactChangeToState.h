#pragma once
// How a stage ends from the player's side: the goal line (Goal) and the fall-outs and hazards
// (GameOver), touched by the character or any of its minions before the end has begun.
#include "roles/GameState.h"
#include "stage/OnContact.h"

namespace Tavo::HyperCasualGame::Stage {

class OnPlayerContactChangeToState : public OnContact {
 public:
  GameState ChangeToGameState() const { return changeToGameState; }

  void OnCollisionEnter(engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Reflect(engine::TypeInfo<OnPlayerContactChangeToState>& t) {
    OnContact::Reflect(t);
    t.Field("changeToGameState", &OnPlayerContactChangeToState::changeToGameState);
  }

 private:
  void ChangeState(int layer);

  GameState changeToGameState = GameState::GameOver;
};

}  // namespace Tavo::HyperCasualGame::Stage
