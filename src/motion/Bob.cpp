#include "motion/Bob.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace Tavo::HyperCasualGame::Motion {

void Bob::OnEnable() {
  rest = transform().localPosition();
  elapsed = -1.0f;
}

void Bob::Update() {
  if (period <= 0.0f) return;
  // The phase is taken on the first frame, once the spawner has put the object in its place.
  if (elapsed < 0.0f) {
    const engine::Vector3 p = transform().position();
    phase = std::fmod(std::fabs(p.x * 1.7f + p.z * 0.9f), 6.2831853f);
    elapsed = 0.0f;
  }
  elapsed = std::fmod(elapsed + engine::Time::deltaTime(), period);
  const float y = height * std::sin(6.2831853f * elapsed / period + phase);
  transform().SetLocalPosition({rest.x, rest.y + y, rest.z});
}

ENGINE_REGISTER_TYPE(Bob)

}  // namespace Tavo::HyperCasualGame::Motion
