#pragma once
// The cola bottle: the point in its mouth the didozi fly to, the funnel knocked off at the
// eruption and the burst body shot up and tracked by the camera.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Goal {

class ColaDidozi : public engine::MonoBehaviour {
 public:
  engine::Transform* MoveToArea() const { return moveToArea.get(); }
  engine::Transform* Funnel() const { return funnel.get(); }
  engine::Rigidbody* HighestBurstRgBody() const { return highestBurstRgBody.get(); }

  static void Reflect(engine::TypeInfo<ColaDidozi>& t) {
    t.Field("moveToArea", &ColaDidozi::moveToArea)
        .Field("funnel", &ColaDidozi::funnel)
        .Field("highestBurstRgBody", &ColaDidozi::highestBurstRgBody);
  }

 protected:
  void Start() override;

 private:
  engine::Ref<engine::Transform> moveToArea;
  engine::Ref<engine::Transform> funnel;
  engine::Ref<engine::Rigidbody> highestBurstRgBody;
};

}  // namespace Tavo::HyperCasualGame::Goal
