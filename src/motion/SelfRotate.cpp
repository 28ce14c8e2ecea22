#include "motion/SelfRotate.h"

#include "engine/reflect/TypeRegistry.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void SelfRotate::Update() { transform().Rotate(rotation * (speed * engine::Time::deltaTime()), engine::Space::Self); }

ENGINE_REGISTER_TYPE(SelfRotate)
