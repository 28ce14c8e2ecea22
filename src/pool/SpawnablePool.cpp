#include "pool/SpawnablePool.h"

#include "engine/reflect/TypeRegistry.h"

namespace Tavo::HyperCasualGame::Pool {

std::map<Pool::PoolType, engine::Ref<SpawnablePool>>& SpawnablePool::SpawnablePoolDictionary() {
  static std::map<Pool::PoolType, engine::Ref<SpawnablePool>> dictionary;
  return dictionary;
}

SpawnablePool* SpawnablePool::GetPool(Pool::PoolType poolType) {
  return GenericPool::GetPool(poolType, SpawnablePoolDictionary());
}

SpawnableObject* SpawnablePool::SpawnOut(engine::Vector3 startPosition, engine::Transform* underParent) {
  SpawnableObject* copy = Get();
  if (!copy) return nullptr;
  copy->Spawn(startPosition);
  if (underParent) copy->transform().SetParent(underParent, true);
  return copy;
}

void SpawnablePool::Awake() {
  GenericPool::Awake();
  auto& dictionary = SpawnablePoolDictionary();
  auto it = dictionary.find(poolType);
  // A second pool of a kind stays out of the registry; the first one keeps serving. An entry
  // whose pool has gone (destroyed without clearing, e.g. by DestroyImmediate in a tool) is
  // taken over.
  if (it == dictionary.end()) dictionary.emplace(poolType, engine::Ref<SpawnablePool>(this));
  else if (!it->second) it->second = this;
}

void SpawnablePool::OnDestroy() {
  GenericPool::OnDestroy();
  SpawnablePoolDictionary().clear();
}

}  // namespace Tavo::HyperCasualGame::Pool

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Pool::SpawnablePool)
