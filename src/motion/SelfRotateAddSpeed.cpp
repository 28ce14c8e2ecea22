#include "motion/SelfRotateAddSpeed.h"

#include "engine/reflect/TypeRegistry.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "helper/CoroutineHelper.h"

namespace Tavo::HyperCasualGame::Motion {

void SelfRotateAddSpeed::Update() {
  if (speed == 0.0f) return;
  transform().Rotate(engine::Vector3(speed * engine::Time::deltaTime(), 0.0f, 0.0f), engine::Space::Self);
}

void SelfRotateAddSpeed::Rotate() {
  if (cr && !cr->IsDone()) cr->StopCoroutine();
  speed = maxRotateSpeed;
  engine::Ref<SelfRotateAddSpeed> self(this);
  cr = Tavo::Helper::CoroutineHelper::LerpWithinSeconds<float>(speed, 0.0f, maxRotateDuration, [self](float v) {
    if (self) self->speed = v;
  });
}

void SelfRotateAddSpeed::OnDisable() {
  speed = 0.0f;
  if (cr) cr->StopCoroutine();
}

ENGINE_REGISTER_TYPE(SelfRotateAddSpeed)

}  // namespace Tavo::HyperCasualGame::Motion
