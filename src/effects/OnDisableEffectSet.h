#pragma once
// On a stage object: when it is hidden during play, having been shown for a while, it leaves a
// pooled effect behind where it was.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"
#include "helper/CoroutineRun.h"
#include "pool/PoolType.h"

namespace Tavo::HyperCasualGame::Effects {

class OnDisableEffectSet : public engine::MonoBehaviour {
 public:
  bool IsPlayOnDisable() const { return isPlayOnDisable; }

  static void Reflect(engine::TypeInfo<OnDisableEffectSet>& t) { t.Field("poolType", &OnDisableEffectSet::poolType); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Pool::PoolType poolType = Pool::PoolType::None;
  bool isPlayOnDisable = false;
  std::shared_ptr<Helper::CoroutineRun> cr;
};

}  // namespace Tavo::HyperCasualGame::Effects
