#pragma once
// A pooled score label: its pop-up routine hides it at the end, which sends it home with the
// alpha it was designed with.
#include "engine/ui/TextLabel.h"
#include "helper/SpawnableObject.h"

namespace Tavo::HyperCasualGame::Pool {

class SpawnablePool;

class PopUpTMP : public SpawnableObject {
 public:
  engine::TextLabel* TmpUI() const { return tmpUI.get(); }

  static void Reflect(engine::TypeInfo<PopUpTMP>&) {}

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::TextLabel> tmpUI;
  engine::Ref<SpawnablePool> pool;
  float defaultAlpha = 1.0f;
};

}  // namespace Tavo::HyperCasualGame::Pool
