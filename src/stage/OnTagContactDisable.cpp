#include "stage/OnTagContactDisable.h"

#include "audio/AudioHandler.h"
#include "character/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "roles/IGameManager.h"
#include "helper/CoroutineHelper.h"
#include "pool/SpawnableObject.h"
#include "pool/SpawnablePool.h"
#include "stage/OnDisableParentDisable.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Stage::OnTagContactDisable)

namespace Tavo::HyperCasualGame::Stage {

void OnTagContactDisable::Contact(engine::GameObject& go) {
  if (!PassesFilter(go, onHitTagName, onHitLayerMask)) return;
  onContactEvent.Invoke();
  if (isSelf) {
    MinionHit();
    return;
  }
  engine::Transform* parent = go.transform().parent();
  if (!parent) return;
  if (auto* disabler = parent->GetComponent<OnDisableParentDisable>()) disabler->DisableParent();
  else parent->gameObject().SetActive(false);
}

void OnTagContactDisable::MinionHit() {
  IGameManager* gm = IGameManager::sSingleton();
  Character::PlayerController* pc = gm ? gm->Found<Character::PlayerController>() : nullptr;
  if (!pc) return;
  const int c = pc->DidoziCollected() - 1;
  if (c <= 0) return;  // the last didozi is never lost to an obstacle
  Audio::AudioHandler::PlaySfx(&Audio::AudioDefinition::SkullClip);
  if (c > pc->MaxMinion()) {
    // Beyond the cap the count has didozi without a minion: those go first.
    pc->MinusCoin();
    if (Pool::SpawnablePool* pool = Pool::SpawnablePool::GetPool(Pool::PoolType::Effect_Skull))
      pool->SpawnOut(transform().position());
    return;
  }
  if (!parentTrans) return;
  Pool::SpawnableObject* minion = parentTrans->GetComponent<Pool::SpawnableObject>();
  PuffInCandyColour(*parentTrans);
  parentTrans->gameObject().SetActive(false);
  if (minion) pc->MinusCoin(minion);
}

void OnTagContactDisable::PuffInCandyColour(engine::Transform& minion) {
  // The lost didozi bursts into bits of itself: the candy's own colour reads as a loss, grey
  // dots read as dirt.
  Pool::SpawnablePool* pool = Pool::SpawnablePool::GetPool(Pool::PoolType::Effect_Hit);
  Pool::SpawnableObject* puff = pool ? pool->SpawnOut(minion.position()) : nullptr;
  auto* particles = puff ? puff->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
  auto* model = minion.GetComponentInChildren<engine::MeshRenderer>(true);
  if (particles && model && model->sharedMaterial()) particles->startColor = model->sharedMaterial()->color();
}

void OnTagContactDisable::OnDisable() {
  if (enabled()) return;  // the object went inactive; the component itself stays on
  // Switched off by hand: come back on, after the switch-off has finished.
  engine::Ref<OnTagContactDisable> self(this);
  Tavo::Helper::CoroutineHelper::WaitNextFrame([self] {
    if (self) self->SetEnabled(true);
  });
}

}  // namespace Tavo::HyperCasualGame::Stage
