#pragma once
// A reward floor past the goal line: landing on it sets the end multiplier of the coin reward.
#include <cstdint>
#include <string>

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "stage/OnContact.h"


namespace Tavo::HyperCasualGame::Goal {
class EndRewardMultiplier;
}

namespace Tavo::HyperCasualGame::Stage {

class OnMultiplierContact : public OnContact {
 public:
  int Multiplier() const { return multiplier; }

  void Contact(engine::GameObject& go) override;

  static void Reflect(engine::TypeInfo<OnMultiplierContact>& t) {
    OnContact::Reflect(t);
    t.Field("onHitTagName", &OnMultiplierContact::onHitTagName)
        .Field("onHitLayerMask", &OnMultiplierContact::onHitLayerMask)
        .Field("multiplier", &OnMultiplierContact::multiplier);
  }

 protected:
  void Start() override;

 private:
  std::string onHitTagName;
  engine::LayerMask onHitLayerMask;
  int multiplier = 1;
  engine::Ref<Goal::EndRewardMultiplier> endRewardMultiplier;
};

}  // namespace Tavo::HyperCasualGame::Stage
