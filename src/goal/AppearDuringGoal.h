#pragma once
// Scenery that fades in when the goal is reached, and can be touched only once it is there.
// Labels under it (the finish column's height marks) stay hidden until then too: seen from
// the start line they are stray numbers far off behind the HUD.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

namespace Tavo::HyperCasualGame::Goal {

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
  std::vector<engine::Ref<engine::Graphic>> labels;
  bool subscribed = false;
};

}  // namespace Tavo::HyperCasualGame::Goal
