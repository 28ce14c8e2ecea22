#pragma once
// Two uses. On an obstacle (isSelf off) it switches off the group of whatever touched it. On a
// minion (isSelf on, parentTrans the minion's root) it takes that didozi away when the minion
// hits an obstacle, but never the last one; above the swarm cap the count drops without a
// minion leaving.
#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "stage/OnContact.h"

namespace Tavo::HyperCasualGame::Stage {

class OnTagContactDisable : public OnContact {
 public:
  bool IsSelf() const { return isSelf; }
  // Raised on every contact that passes the filter.
  engine::Event<>& OnContactEvent() { return onContactEvent; }

  void Contact(engine::GameObject& go) override;

  static void Reflect(engine::TypeInfo<OnTagContactDisable>& t) {
    OnContact::Reflect(t);
    t.Field("onHitTagName", &OnTagContactDisable::onHitTagName)
        .Field("onHitLayerMask", &OnTagContactDisable::onHitLayerMask)
        .Field("isSelf", &OnTagContactDisable::isSelf)
        .Field("parentTrans", &OnTagContactDisable::parentTrans);
  }

 protected:
  void OnDisable() override;

 private:
  void MinionHit();
  static void PuffInCandyColour(engine::Transform& minion);

  std::string onHitTagName;
  engine::LayerMask onHitLayerMask;
  bool isSelf = false;
  engine::Ref<engine::Transform> parentTrans;
  engine::Event<> onContactEvent;
};

}  // namespace Tavo::HyperCasualGame::Stage
