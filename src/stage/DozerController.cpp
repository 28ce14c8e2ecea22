/*
 * Switches on each direct child and starts a separate run for it that moves its Rigidbody step by
 * step until the child has gone far enough. The runs outlive the DozerPush call, so they hold Refs
 * and test them at each use.
 */
#include "stage/DozerController.h"

#include "engine/reflect/TypeRegistry.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "helper/CoroutineHelper.h"

namespace Tavo::HyperCasualGame::Stage {

void DozerController::DozerPush() {
  engine::Ref<DozerController> self(this);
  for (int i = 0; i < transform().childCount(); ++i) {
    engine::Transform& child = transform().GetChild(i);
    child.gameObject().SetActive(true);
    engine::Ref<engine::Rigidbody> body = child.GetComponentInChildren<engine::Rigidbody>();
    // Leaves only movement along z free. A child without a body is switched on but gets no steps.
    if (body)
      body->SetConstraints(engine::RigidbodyConstraints::FreezePositionX | engine::RigidbodyConstraints::FreezePositionY |
                           engine::RigidbodyConstraints::FreezeRotation);
    const float startZ = child.localPosition().z;
    engine::Ref<engine::Transform> c(&child);
    // The end test is signed and strict: with the default distance of 3.5, a child starting at
    // local z 1.0 stops once it is past 4.5, and travel towards negative z does not count.
    Helper::CoroutineHelper::RunActionUntilBreak(
        0.0f,
        [self, c, body]() {
          if (!self || !c || !body) return;
          engine::Vector3 step = c->forward() * (engine::Time::deltaTime() * self->speed);
          body->MovePosition(body->position() + self->transform().TransformDirection(step));
        },
        [self, c, startZ]() { return !self || !c || c->localPosition().z - startZ > self->forwardLocalDistance; },
        false, false, true, 10.0f);
  }
}

}  // namespace Tavo::HyperCasualGame::Stage

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Stage::DozerController)
