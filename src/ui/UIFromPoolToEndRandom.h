#pragma once
// A stream of pooled icons that fly to the end area (the coins of a stage flying to the gold
// counter); raises OnFinishSpawn when the stream ends.
#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"
#include "helper/PoolType.h"

namespace Tavo::HyperCasualGame::UI {

class UIFromPoolToEndRandom : public engine::MonoBehaviour {
 public:
  engine::Event<>& OnFinishSpawn() { return onFinishSpawn; }
  Pool::PoolType PoolType() const { return poolType; }

  static void Reflect(engine::TypeInfo<UIFromPoolToEndRandom>& t) {
    t.Field("poolType", &UIFromPoolToEndRandom::poolType);
  }

 private:
  Pool::PoolType poolType = Pool::PoolType::UI_Score;
  engine::Event<> onFinishSpawn;
};

}  // namespace Tavo::HyperCasualGame::UI
