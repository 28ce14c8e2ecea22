#pragma once
// Base of the handlers that spawn pooled objects when touched: the pool kind and the filter.
#include <cstdint>
#include <string>

#include "engine/core/LayerMask.h"
#include "pool/PoolType.h"
#include "stage/OnContact.h"

namespace Tavo::HyperCasualGame::Stage {

class OnTagContactSpawnObject : public OnContact {
 public:
  Pool::PoolType PoolType() const { return poolType; }

  template <class T>
  static void Reflect(T& t) {
    OnContact::Reflect(t);
    t.Field("poolType", &OnTagContactSpawnObject::poolType)
        .Field("onHitTagName", &OnTagContactSpawnObject::onHitTagName)
        .Field("onHitLayerMask", &OnTagContactSpawnObject::onHitLayerMask);
  }

 protected:
  bool Passes(const engine::GameObject& go) const { return PassesFilter(go, onHitTagName, onHitLayerMask); }

  Pool::PoolType poolType = Pool::PoolType::None;
  std::string onHitTagName;
  engine::LayerMask onHitLayerMask;
};

}  // namespace Tavo::HyperCasualGame::Stage
