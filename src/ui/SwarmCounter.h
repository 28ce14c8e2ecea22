#pragma once
// The swarm's count in a bubble that floats over the swarm and follows it across the screen,
// popping when the count changes, so that a gate or a pickup visibly did something. Hidden once
// the stage's end begins (the swarm flies off into the bottle then).
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/TextLabel.h"

namespace Tavo::HyperCasualGame::UI {

class SwarmCounter : public engine::MonoBehaviour {
 public:
  // How long a change keeps the bubble swollen, and how much it swells.
  float PopDuration() const { return popDuration; }
  float PopScale() const { return popScale; }
  int ShownCount() const { return shownCount; }

  static void Reflect(engine::TypeInfo<SwarmCounter>& t) {
    t.Field("bubble", &SwarmCounter::bubble)
        .Field("label", &SwarmCounter::label)
        .Field("heightAbove", &SwarmCounter::heightAbove)
        .Field("popScale", &SwarmCounter::popScale)
        .Field("popDuration", &SwarmCounter::popDuration);
  }

  void DumpState(nlohmann::json& out) const override;

 protected:
  void LateUpdate() override;

 private:
  void Show(bool visible);

  engine::Ref<engine::Transform> bubble;
  engine::Ref<engine::TextLabel> label;
  float heightAbove = 0.9f;  // world units over the top of the swarm's sphere
  float popScale = 1.4f;
  float popDuration = 0.3f;

  int shownCount = -1;
  float popLeft = 0.0f;
  bool visible = true;
  engine::Vector3 screenPosition;
};

}  // namespace Tavo::HyperCasualGame::UI
