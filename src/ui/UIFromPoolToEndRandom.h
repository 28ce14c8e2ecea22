#pragma once
// A stream of pooled icons that spring up around the start area and fly to the end area (the
// coins of a stage flying to the gold counter); raises OnFinishSpawn once the stream's time is
// over, while the last icons may still be flying.
#include "engine/core/Event.h"
#include "helper/CoroutineRun.h"
#include "pool/PoolType.h"
#include "ui/UIFromTo.h"

namespace Tavo::HyperCasualGame::UI {

class UIFromPoolToEndRandom : public UIFromTo {
 public:
  engine::Event<>& OnFinishSpawn() { return onFinishSpawn; }
  Pool::PoolType PoolType() const { return poolType; }
  int SpawnCount() const { return spawnCount; }

  float UIAppearToEndArea(int totalSpawn) override;
  void SpawnToEndArea() override;

  static void Reflect(engine::TypeInfo<UIFromPoolToEndRandom>& t) {
    UIFromTo::Reflect(t);
    t.Field("poolType", &UIFromPoolToEndRandom::poolType);
  }

 private:
  Pool::PoolType poolType = Pool::PoolType::UI_Score;
  engine::Event<> onFinishSpawn;
  int spawnCount = 0;
};

}  // namespace Tavo::HyperCasualGame::UI
