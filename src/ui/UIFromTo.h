#pragma once
// Base of the screen-space movers: an item moves from a start area to an end area over a
// duration. The start area's rectangle sets where items may start.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::UI {

class UIFromTo : public engine::MonoBehaviour {
 public:
  float Duration() const { return duration; }
  engine::Vector2 Min() const { return min; }
  engine::Vector2 Max() const { return max; }

  // Starts the effect; returns how long it lasts.
  virtual float UIAppearToEndArea(int totalSpawn);
  virtual void SpawnToEndArea() {}

  template <class TI>
  static void Reflect(TI& t) {
    t.Field("duration", &UIFromTo::duration).Field("startArea", &UIFromTo::startArea).Field("endArea", &UIFromTo::endArea);
  }

 protected:
  void Start() override;

  float duration = 1.0f;
  engine::Ref<engine::Transform> startArea;
  engine::Ref<engine::Transform> endArea;
  engine::Vector2 min;
  engine::Vector2 max;
};

}  // namespace Tavo::HyperCasualGame::UI
