#pragma once
// A trigger at the bottle that checks the tag of what enters it; it has no effect of its own.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Stage {

class CoinCountTrigger : public engine::MonoBehaviour {
 public:
  void OnTriggerEnter(engine::Collider& other) override;

  static void Reflect(engine::TypeInfo<CoinCountTrigger>& t) {
    t.Field("onHitTagName", &CoinCountTrigger::onHitTagName);
  }

 private:
  std::string onHitTagName;
};

}  // namespace Tavo::HyperCasualGame::Stage
