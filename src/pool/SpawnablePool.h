#pragma once
// The one concrete pool, with a registry that finds a pool by its kind.
#include <map>

#include "pool/GenericPool.h"
#include "pool/SpawnableObject.h"

namespace Tavo::HyperCasualGame::Pool {

class SpawnablePool : public GenericPool<SpawnableObject, SpawnablePool> {
 public:
  static std::map<Pool::PoolType, engine::Ref<SpawnablePool>>& SpawnablePoolDictionary();

  static SpawnablePool* GetPool(Pool::PoolType poolType);

  // An active copy at `startPosition`; under `underParent` (keeping its world position) when given.
  SpawnableObject* SpawnOut(engine::Vector3 startPosition, engine::Transform* underParent = nullptr);

  static void Reflect(engine::TypeInfo<SpawnablePool>& t) { GenericPool::Reflect(t); }

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Tavo::HyperCasualGame::Pool
