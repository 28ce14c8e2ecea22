#pragma once
// A pickup: the player collects it through the same procedure as the player's pickup trigger,
// but without that trigger's state check.
#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/LayerMask.h"
#include "stage/OnContact.h"

namespace engine {
class Transform;
}

namespace Tavo::HyperCasualGame::Stage {

class OnTagContactEvent : public OnContact {
 public:
  // Kept for scene bindings; nothing raises it.
  engine::Event<engine::Transform*>& OnContactEvent() { return onContactEvent; }

  void Contact(engine::GameObject& go) override;

  static void Reflect(engine::TypeInfo<OnTagContactEvent>& t) {
    OnContact::Reflect(t);
    t.Field("onHitTagName", &OnTagContactEvent::onHitTagName)
        .Field("onHitLayerMask", &OnTagContactEvent::onHitLayerMask);
  }

 private:
  std::string onHitTagName;
  engine::LayerMask onHitLayerMask;
  engine::Event<engine::Transform*> onContactEvent;
};

}  // namespace Tavo::HyperCasualGame::Stage
