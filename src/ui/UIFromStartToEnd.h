#pragma once
// Moves one item back and forth between the start and the end area, keeping its height, until
// it is switched off.
#include "helper/CoroutineRun.h"
#include "ui/UIFromTo.h"

namespace Tavo::HyperCasualGame::UI {

class UIFromStartToEnd : public UIFromTo {
 public:
  float UIAppearToEndArea(int totalSpawn) override;
  void SpawnToEndArea() override;

  static void Reflect(engine::TypeInfo<UIFromStartToEnd>& t) {
    UIFromTo::Reflect(t);
    t.Field("movingTrans", &UIFromStartToEnd::movingTrans);
  }

 protected:
  void OnDisable() override;

 private:
  engine::Ref<engine::Transform> movingTrans;
  Helper::CoroutineRunPtr cr;
};

}  // namespace Tavo::HyperCasualGame::UI
