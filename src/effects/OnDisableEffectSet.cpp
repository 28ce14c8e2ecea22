#include "effects/OnDisableEffectSet.h"

#include "engine/reflect/TypeRegistry.h"

#include "engine/core/Transform.h"
#include "roles/IGameManager.h"
#include "helper/CoroutineHelper.h"
#include "pool/PoolManager.h"
#include "pool/SpawnablePool.h"

namespace Tavo::HyperCasualGame::Effects {

void OnDisableEffectSet::OnEnable() {
  isPlayOnDisable = false;
  engine::Ref<OnDisableEffectSet> self(this);
  cr = Helper::CoroutineHelper::WaitFor(2.0f, [self]() {
    if (self) self->isPlayOnDisable = true;
  });
}

void OnDisableEffectSet::OnDisable() {
  if (cr) cr->StopCoroutine();
  if (!isPlayOnDisable) return;
  IGameManager* gm = IGameManager::sSingleton();
  if (!gm) return;
  const auto state = gm->GameState();
  if (state != HyperCasualGame::GameState::Playing && state != HyperCasualGame::GameState::ClearStage) return;
  Pool::SpawnablePool* pool = Pool::PoolManager::sSingleton() ? Pool::PoolManager::sSingleton()->GetPool(poolType) : Pool::SpawnablePool::GetPool(poolType);
  if (pool) pool->SpawnOut(transform().position());
}

}  // namespace Tavo::HyperCasualGame::Effects

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Effects::OnDisableEffectSet)
