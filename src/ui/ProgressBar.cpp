#include "ui/ProgressBar.h"

#include <string>

#include "character/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/TypeRegistry.h"
#include "roles/IGameManager.h"
#include "helper/CoroutineHelper.h"
#include "roles/IRemoteService.h"
#include "stage/OnPlayerContactChangeToState.h"

namespace Tavo::HyperCasualGame::UI {

void ProgressBar::Start() {
  engine::Ref<ProgressBar> self(this);
  // The stage is laid out once remote configuration had its say (at most half a second).
  waitCR = Helper::CoroutineHelper::WaitUntilFuncReturnsTrue(
      [] {
        auto* remote = HyperCasualGame::IRemoteService::sSingleton();
        return !remote || remote->IsCheckedAndroidSafeToUse();
      },
      [self] {
        if (self) self->Initialize();
      },
      0.5f);
}

void ProgressBar::OnDisable() {
  if (waitCR) waitCR->StopCoroutine();
}

void ProgressBar::Initialize() {
  IGameManager* gm = IGameManager::sSingleton();
  const int stage = gm ? gm->Stage() : 0;
  if (currentStage) currentStage->SetText(std::to_string(stage + 1));
  if (nextStage) nextStage->SetText(std::to_string(stage + 2));
  if (auto* pc = gm ? gm->Found<Character::PlayerController>() : nullptr) player = &pc->transform();
  FindGoal();
  if (playerIcon) playerIconStartPos = playerIcon->localPosition();
  isInitialized = true;
}

void ProgressBar::FindGoal() {
  for (auto* contact : engine::GameObject::FindObjectsOfType<Stage::OnPlayerContactChangeToState>()) {
    if (contact->ChangeToGameState() != GameState::Goal) continue;
    engine::Transform& t = contact->transform();
    playerGoal = t.childCount() > 0 ? &t.GetChild(0) : &t;
    break;
  }
  if (player && playerGoal) playerGoalMagnitude = engine::Vector3::Distance(player->position(), playerGoal->position());
}

void ProgressBar::LateUpdate() {
  if (!isInitialized) return;
  // The stage spawner waits for the same remote check and may lay the stage out after the bar
  // was set up; the goal is then found on the first frame it exists, before play begins.
  // Without a goal marker the icon stays where it was laid out.
  if (!playerGoal) FindGoal();
  if (!player || !playerGoal || !playerIcon || !goalIcon) return;
  IGameManager* gm = IGameManager::sSingleton();
  if (!gm || gm->GameState() != GameState::Playing) return;
  MoveIcon(*playerIcon, player->position(), playerGoal->position(), playerGoalMagnitude, playerIconStartPos,
           goalIcon->localPosition());
}

void ProgressBar::MoveIcon(engine::Transform& currentTrans, engine::Vector3 startPos, engine::Vector3 endPos,
                           float goalMagnitude, engine::Vector3 iconStartPos, engine::Vector3 iconEndPos) {
  for (int axis = 0; axis < 3; ++axis)
    if (disregardAxis[axis] > 0.0f) {
      startPos[axis] = 0.0f;
      endPos[axis] = 0.0f;
    }
  const float d = engine::Vector3::Distance(startPos, endPos);
  // A bar set up at the goal itself is full.
  const float t = goalMagnitude > 0.0f ? engine::Mathf::Clamp01((goalMagnitude - d) / goalMagnitude) : 1.0f;
  currentTrans.SetLocalPosition(engine::Vector3::Lerp(iconStartPos, iconEndPos, t));
}

}  // namespace Tavo::HyperCasualGame::UI

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::UI::ProgressBar)
