#include "goal/GoalController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "audio/AudioHandler.h"
#include "camera_view/CameraHandler.h"
#include "character/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "roles/IGameManager.h"
#include "goal/BottleHandler.h"
#include "goal/ColaDidozi.h"
#include "goal/EndRewardMultiplier.h"
#include "goal/NormalButton_FlowOfCoins.h"
#include "goal/PanelController.h"
#include "goal/RouletteStop.h"
#include "helper/CoroutineHelper.h"
#include "pool/PoolManager.h"
#include "shop/OnEnableSkinSelect.h"
#include "motion/AddGravity.h"
#include "roles/IUIHandler.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Goal::GoalController)

namespace Tavo::HyperCasualGame::Goal {

using Helper::CoroutineHelper;

void GoalController::Start() {
  gm = IGameManager::sSingleton();
  if (gm && gm->Found<CameraView::CameraHandler>()) {
    cameraAnimator = gm->Found<CameraView::CameraHandler>()->Animator();
    if (cameraAnimator)
      if (engine::Transform* parent = cameraAnimator->transform().parent())
        cameraParentAnimator = parent->GetComponent<engine::Animator>();
  }
  if (gm) {
    rouletteStop = gm->Found<Goal::RouletteStop>();
    normalButtonFlowOfCoins = gm->Found<Goal::NormalButton_FlowOfCoins>();
  }
  panelController = GetComponentInChildren<Goal::PanelController>(true);
  if (gm) {
    gm->OnReachedGoalEvent().Subscribe(this, &GoalController::FlyToCola);
    if (rouletteStop) rouletteStop->OnFinishedRewardedAdsEvent().Subscribe(this, &GoalController::FlowOfCoin);
    if (normalButtonFlowOfCoins)
      normalButtonFlowOfCoins->OnFlowOfCoinsEvent().Subscribe(this, &GoalController::FlowOfCoin);
  }
  sScoreMultiplier = scoreMultiplier;
  onEnableSkinSelectArray.clear();
  for (auto* select : GetComponentsInChildren<Shop::OnEnableSkinSelect>(false))
    onEnableSkinSelectArray.emplace_back(select);
}

void GoalController::OnDisable() {
  if (!gm) return;
  gm->OnReachedGoalEvent().Unsubscribe(this, &GoalController::FlyToCola);
  if (rouletteStop) rouletteStop->OnFinishedRewardedAdsEvent().Unsubscribe(this, &GoalController::FlowOfCoin);
  if (normalButtonFlowOfCoins)
    normalButtonFlowOfCoins->OnFlowOfCoinsEvent().Unsubscribe(this, &GoalController::FlowOfCoin);
}

void GoalController::Update() {
  // A keyboard aid for trying the camera's last move.
  if (engine::Input::GetKeyDown(engine::KeyCode::M) && cameraAnimator) cameraAnimator->SetBool("IsCamRot", true);
}

// Grows by force for each didozi from a base of minJumpForce, capped at maxJumpForce. With the
// defaults 100, 40 and 600, no didozi give 40, three give 340, and six would give 640 but get 600.
float GoalController::JumpForce(int didozi) const {
  return std::min(force * static_cast<float>(didozi) + minJumpForce, maxJumpForce);
}

void GoalController::FlyToCola() {
  if (!gm) return;
  if (CameraView::CameraHandler* rig = gm->Found<CameraView::CameraHandler>()) {
    rig->SetEnabled(false);
    // The candy lands anywhere along the floors; the goal's camera poses are set out from a
    // point a fixed depth before the bottle, level with its mouth (where the eruption starts),
    // reached while the first of them plays.
    engine::Rigidbody* burst = colaDidozi ? colaDidozi->HighestBurstRgBody() : nullptr;
    if (burst)
      rig->StandAt(burst->transform().position().y, burst->transform().position().z - kRigDepthBeforeBottle, 1.0f);
  }
  if (cameraParentAnimator) cameraParentAnimator->SetEnabled(true);
  if (cameraAnimator) cameraAnimator->SetEnabled(true);

  engine::Ref<GoalController> self(this);
  auto fly = [self] {
    if (!self || !self->gm) return;
    CoroutineHelper::WaitFor(1.0f, [self] {
      if (!self || !self->gm) return;
      if (self->cameraAnimator) self->cameraAnimator->SetBool("IsCamSecondPos", true);
      engine::Ref<Character::PlayerController> player = self->gm->Found<Character::PlayerController>();
      if (!player) return;
      player->ChipExchange();
      engine::Transform* mouth = self->colaDidozi ? self->colaDidozi->MoveToArea() : nullptr;
      const engine::Vector3 to = mouth ? mouth->position() : player->transform().position();
      if (player->DidoziCollected() >= 2) {
        player->FlyMinionsOneByOne(to, self->playerEndMoveDuration + 0.5f, [self, player] {
          if (self && player) self->HandleShootingBubblesUpward(player.get());
        });
        return;
      }
      CoroutineHelper::LerpTo(
          player->transform(), to, 0.65f,
          [self, player] {
            if (!self || !player) return;
            if (auto* gravity = player->GetComponent<Motion::AddGravity>()) gravity->SetEnabled(true);
            CoroutineHelper::WaitFor(0.1f, [self, player] {
              if (self && player) self->HandleShootingBubblesUpward(player.get());
            });
          },
          engine::Vector3::zero, true, engine::Space::World);
    });
  };
  if (cameraAnimator) CoroutineHelper::WaitUntilCurrentAnimationEnds(*cameraAnimator, fly);
  else fly();
}

void GoalController::HandleShootingBubblesUpward(Character::PlayerController* playerController) {
  ++bubbleCount;
  engine::Ref<GoalController> self(this);
  engine::Ref<Character::PlayerController> player(playerController);
  CoroutineHelper::WaitFor(1.0f, [self, player] {
    if (!self) return;
    float wait = 0.0f;
    if (self->bottleHandler) {
      wait = self->bottleHandler->ExpandDuration() + self->bottleHandler->WaitDuration();
      self->bottleHandler->ExpandWaitAndShrink();
    }
    if (self->bubblesTrans) self->bubblesTrans->gameObject().SetActive(true);
    if (Pool::PoolManager* pools = Pool::PoolManager::sSingleton()) pools->ReturnEverythingBackToPool();
    CoroutineHelper::WaitFor(wait, [self, player] {
      if (self) self->Erupt(player);
    });
  });
}

void GoalController::Erupt(engine::Ref<Character::PlayerController> player) {
  if (hasErupted) return;
  hasErupted = true;
  Audio::AudioHandler::PlaySfx(&Audio::AudioDefinition::EruptionClip);
  if (cameraAnimator) cameraAnimator->SetBool("IsCamRot", true);
  const float j = JumpForce(player ? player->DidoziCollected() : 0);

  engine::Rigidbody* burst = colaDidozi ? colaDidozi->HighestBurstRgBody() : nullptr;
  if (burst) {
    burst->gameObject().SetActive(true);
    burst->AddForce({0.0f, j, 0.0f}, engine::ForceMode::Impulse);
    burst->SetUseGravity(true);
    if (auto* gravity = burst->GetComponent<Motion::AddGravity>()) gravity->SetEnabled(true);
  }

  if (engine::Transform* funnel = colaDidozi ? colaDidozi->Funnel() : nullptr) {
    engine::GameObject& go = funnel->gameObject();
    if (auto* mesh = go.GetComponent<engine::MeshCollider>()) engine::Object::DestroyImmediate(mesh);
    go.AddComponent<engine::BoxCollider>();
    auto& body = go.AddComponent<engine::Rigidbody>();
    body.AddForce({0.5f * j, j, 0.0f}, engine::ForceMode::Impulse);
    body.AddTorque({0.0f, j, 0.0f}, engine::ForceMode::Impulse);
    body.SetUseGravity(true);
    go.AddComponent<Motion::AddGravity>();
    funnel->SetParent(nullptr, true);
  }

  if (gm) gm->SetToEndAnimation();
  if (gm && gm->Found<CameraView::CameraHandler>() && burst)
    gm->Found<CameraView::CameraHandler>()->PullbackCamera(&burst->transform(), force, [self = engine::Ref<GoalController>(this)](float peak) {
      if (self) self->StopBubbles();
      return CameraView::CameraHandler::CoinsFor(peak, ScoreMultiplier(), EndRewardMultiplier::MultiplyBy());
    });
  if (panelController && burst) panelController->SetHighestPoint(&burst->transform());
}

void GoalController::StopBubbles() {
  if (bubblesTrans) bubblesTrans->gameObject().SetActive(false);
}

void GoalController::FlowOfCoin(int totalCoins) {
  if (!gm || hasPaid) return;
  hasPaid = true;
  float d = 0.0f;
  if (HyperCasualGame::IUIHandler* ui = gm->UIHandler()) d = ui->EnableFlowOfIcon(totalCoins);
  gm->AddGold(totalCoins, d + 0.5f, true);
}

void GoalController::ChangeSkin() {
  // The bottle's skin switchers show the equipped cola skin when they are switched on again.
  ++changeCount;
  for (auto& select : onEnableSkinSelectArray) {
    if (!select) continue;
    select->SetEnabled(false);
    engine::Ref<Shop::OnEnableSkinSelect> again = select;
    CoroutineHelper::WaitNextFrame([again] {
      if (again) again->SetEnabled(true);
    });
  }
}

void GoalController::RCUpdate(RemoteService::GoalControllerUpdate u) {
  u.ApplyTo(*this);
  sScoreMultiplier = scoreMultiplier;
}

void GoalController::DumpState(nlohmann::json& out) const {
  out["bubbleCount"] = bubbleCount;
  out["hasErupted"] = hasErupted;
  out["ScoreMultiplier"] = sScoreMultiplier;
}

}  // namespace Tavo::HyperCasualGame::Goal
