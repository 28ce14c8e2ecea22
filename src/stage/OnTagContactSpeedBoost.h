/*
 * Holds the settings of a pad and exposes them to reflection, so that they can be set per object.
 * Contact reads them at each touch, which means a changed value applies from the next contact on.
 */
#pragma once
// A speed pad: pushes the player along its direction, and may vanish after use.
#include <cstdint>
#include <string>

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "stage/OnContact.h"

namespace Tavo::HyperCasualGame::Stage {

class OnTagContactSpeedBoost : public OnContact {
 public:
  bool IsDisappearAfterContact() const { return isDisappearAfterContact; }
  const engine::Vector3& BoostDirection() const { return boostDirection; }
  float Force() const { return force; }

  void Contact(engine::GameObject& go) override;

  static void Reflect(engine::TypeInfo<OnTagContactSpeedBoost>& t) {
    // The base registers its fields first, so a pad also carries the settings of OnContact.
    OnContact::Reflect(t);
    t.Field("onHitTagName", &OnTagContactSpeedBoost::onHitTagName)
        .Field("onHitLayerMask", &OnTagContactSpeedBoost::onHitLayerMask)
        .Field("isDisappearAfterContact", &OnTagContactSpeedBoost::isDisappearAfterContact)
        .Field("thisParent", &OnTagContactSpeedBoost::thisParent)
        .Field("boostDirection", &OnTagContactSpeedBoost::boostDirection)
        .Field("force", &OnTagContactSpeedBoost::force);
  }

 private:
  std::string onHitTagName;
  engine::LayerMask onHitLayerMask;
  bool isDisappearAfterContact = false;
  // The object switched off after use when isDisappearAfterContact is set; if left empty, the pad
  // stays active despite the flag.
  engine::Ref<engine::Transform> thisParent;
  // Handed to the player as it stands, without being normalised here; the default points along +z.
  engine::Vector3 boostDirection{0, 0, 1};
  float force = 1.0f;
};

}  // namespace Tavo::HyperCasualGame::Stage
