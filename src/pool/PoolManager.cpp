#include "pool/PoolManager.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "pool/SpawnablePool.h"

using Tavo::HyperCasualGame::Pool::PoolType;
using Tavo::HyperCasualGame::Pool::SpawnableObject;
using Tavo::HyperCasualGame::Pool::SpawnablePool;

namespace Tavo::HyperCasualGame::Pool {

void PoolManager::Awake() {
  if (sInstance && sInstance.get() != this) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  sInstance = this;
}

SpawnablePool* PoolManager::GetPool(PoolType poolType) const { return SpawnablePool::GetPool(poolType); }

void PoolManager::SetToDefaultObjectParent(SpawnablePool& spawnablePool, SpawnableObject& pooledObject) const {
  spawnablePool.SetToDefaultObjectParent(&pooledObject);
}

void PoolManager::ReturnEverythingBackToPool() const {
  // The registry is a map ordered by kind. Taken as a list first: a return may change it.
  std::vector<engine::Ref<SpawnablePool>> pools;
  for (const auto& [type, pool] : SpawnablePool::SpawnablePoolDictionary()) pools.push_back(pool);
  for (const auto& pool : pools)
    if (pool) pool->ReturnAllObjects();
}

ENGINE_REGISTER_TYPE(PoolManager)

}  // namespace Tavo::HyperCasualGame::Pool
