#include "character/PlayerCollision.h"

#include "engine/reflect/TypeRegistry.h"

#include "audio/AudioHandler.h"
#include "character/PlayerController.h"
#include "character/PlayerEffect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "helper/CoroutineHelper.h"
#include "roles/IGameManager.h"
#include "layers/LayerHandler.h"
#include "pool/PoolManager.h"
#include "effects/PopUpTMP.h"
#include "pool/SpawnablePool.h"
#include "audio/VibrationHandler.h"
#include "effects/ScoreSet.h"

namespace Tavo::HyperCasualGame::Character {

using HyperCasualGame::GameState;

// The handlers capture this object, so the tables must stay with the component that built them. A
// layer without an entry is ignored.
PlayerCollision::PlayerCollision() {
  onCollisionHitLayerDict[LayerHandler::TerrainLayer()] = [this](engine::Collision& c) { HitTerrainLayer(c); };
  onCollisionHitLayerDict[LayerHandler::ColaFunnelLayer()] = [this](engine::Collision& c) { HitColaFunnel(c); };
  onTriggerHitLayerDict[LayerHandler::PickupableLayer()] = [this](engine::Collider& c) { HitPickupableLayer(c); };
}

void PlayerCollision::Start() {
  playerController = GetComponentInParent<PlayerController>();
  playerEffect = GetComponentInParent<PlayerEffect>();
}

void PlayerCollision::OnCollisionEnter(engine::Collision& collision) {
  auto it = onCollisionHitLayerDict.find(collision.gameObject().layer());
  if (it != onCollisionHitLayerDict.end()) it->second(collision);
}

void PlayerCollision::OnTriggerEnter(engine::Collider& other) {
  auto it = onTriggerHitLayerDict.find(other.gameObject().layer());
  if (it != onTriggerHitLayerDict.end()) it->second(other);
}

void PlayerCollision::HitTerrainLayer(engine::Collision&) {
  IGameManager* gm = IGameManager::sSingleton();
  // Past the end of the stage the ground is a place to land, so it no longer bounces the
  // character.
  if (gm && gm->IsReachTheEnd()) return;
  // With two or more didozi collected, the terrain has no effect here.
  if (playerController && playerController->DidoziCollected() <= 1) playerController->BounceBack();
}

void PlayerCollision::HitColaFunnel(engine::Collision&) { gameObject().SetActive(false); }

void PlayerCollision::HitPickupableLayer(engine::Collider& other) {
  IGameManager* gm = IGameManager::sSingleton();
  // This guard covers the character's own touches; a pickup passed straight to GetPickupable still
  // counts in ClearStage.
  if (gm && gm->GameState() == GameState::ClearStage) return;
  GetPickupable(&other.transform());
}

void PlayerCollision::GetPickupable(engine::Transform* trans) {
  // Touched by the character and a minion in the same step, a pickup counts for the first only.
  if (!trans || !trans->gameObject().activeInHierarchy()) return;
  IGameManager* gm = IGameManager::sSingleton();
  if (gm && (gm->GameState() == GameState::Initialize || gm->GameState() == GameState::StageStart)) return;
  SpawnPointsUI(trans);
  if (playerEffect && playerEffect->HitPickUpEffectIndex() >= 1)
    if (Pool::SpawnablePool* pool = Pool::SpawnablePool::GetPool(Pool::PoolType::Effect_Hit))
      pool->SpawnOut(trans->position());
  if (gm && gm->Found<Audio::VibrationHandler>() && playerEffect)
    gm->Found<Audio::VibrationHandler>()->Vibrate(playerEffect->HitPickUpVibrateIndex(), playerEffect->PickUpVibrateDurationMS());
  const double now = engine::Time::timeAsDouble();
  pickupSeries = now - lastPickupAt <= kSeriesGap ? pickupSeries + 1 : 0;
  lastPickupAt = now;
  Audio::AudioHandler::PlayPickupSfx(pickupSeries);
  if (playerController) playerController->CollectCoin(1, Helper::ArithmeticOperator::Addition);
  DisableTheGO(trans);
}

void PlayerCollision::Vibrate_HitMultiply(int multiply) {
  const int factor = multiply <= 5 ? multiply : 7;
  IGameManager* gm = IGameManager::sSingleton();
  if (!gm || !gm->Found<Audio::VibrationHandler>() || !playerEffect) return;
  gm->Found<Audio::VibrationHandler>()->Vibrate(playerEffect->HitPickUpVibrateIndex(), factor * playerEffect->PickUpVibrateDurationMS());
}

void PlayerCollision::SpawnPointsUI(engine::Transform* trans) {
  if (!trans) return;
  Effects::ScoreSet* score = trans->GetComponentInParent<Effects::ScoreSet>();
  if (!score || score->Score().empty()) return;
  Effects::PopUpTMP::ShowAt(trans->position(), score->Score());
}

// Switches the pickup off, then its parent too if no sibling is left on. The parent must share the
// pickup's layer, which keeps a holder on another layer active.
void PlayerCollision::DisableTheGO(engine::Transform* trans) {
  if (!trans) return;
  trans->gameObject().SetActive(false);
  engine::Transform* parent = trans->parent();
  if (parent && IsAllChildrenDisabled(*parent) && trans->gameObject().layer() == parent->gameObject().layer())
    parent->gameObject().SetActive(false);
}

// Reads each child's own flag, not its state in the hierarchy, so an inactive parent doesn't make
// its children count as disabled. A parent without children gives true.
bool PlayerCollision::IsAllChildrenDisabled(const engine::Transform& parent) {
  for (int i = 0; i < parent.childCount(); ++i)
    if (parent.GetChild(i).gameObject().activeSelf()) return false;
  return true;
}

}  // namespace Tavo::HyperCasualGame::Character

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Character::PlayerCollision)
