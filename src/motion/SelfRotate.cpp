#include "motion/SelfRotate.h"

#include "engine/reflect/TypeRegistry.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Tavo::HyperCasualGame::Motion {

void SelfRotate::Update() { transform().Rotate(rotation * (speed * engine::Time::deltaTime()), engine::Space::Self); }

ENGINE_REGISTER_TYPE(SelfRotate)

}  // namespace Tavo::HyperCasualGame::Motion
