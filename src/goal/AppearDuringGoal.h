#pragma once
// Scenery that fades in when the goal is reached, and can be touched only once it is there.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace Tavo::HyperCasualGame {

class AppearDuringGoal : public engine::MonoBehaviour {
 public:
  float AppearDuration() const { return appearDuration; }
  static void Reflect(engine::TypeInfo<AppearDuringGoal>& t) {
    t.Field("appearDuration", &AppearDuringGoal::appearDuration);
  }

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  void Appear();

  float appearDuration = 0.5f;
  engine::Ref<engine::Renderer> rend;
  engine::Ref<engine::Collider> col;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  bool subscribed = false;
};

}  // namespace Tavo::HyperCasualGame
