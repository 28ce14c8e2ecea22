#pragma once
// The one manager of the scene's pools: finds a pool by its kind and takes every pooled copy
// back before the scene changes.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "pool/PoolType.h"

namespace Tavo::HyperCasualGame::Pool {
class SpawnableObject;
class SpawnablePool;
}  // namespace Tavo::HyperCasualGame::Pool

namespace Tavo::HyperCasualGame::Pool {

class PoolManager : public engine::MonoBehaviour {
 public:
  static PoolManager* sSingleton() { return sInstance.get(); }

  Tavo::HyperCasualGame::Pool::SpawnablePool* GetPool(Tavo::HyperCasualGame::Pool::PoolType poolType) const;
  void SetToDefaultObjectParent(Tavo::HyperCasualGame::Pool::SpawnablePool& spawnablePool,
                                Tavo::HyperCasualGame::Pool::SpawnableObject& pooledObject) const;
  // Every registered pool, in ascending order of kind, takes back all its copies.
  void ReturnEverythingBackToPool() const;

  static void Reflect(engine::TypeInfo<PoolManager>&) {}

 protected:
  void Awake() override;

 private:
  static inline engine::Ref<PoolManager> sInstance;
};

}  // namespace Tavo::HyperCasualGame::Pool
