#include "pool/SpawnableObject.h"

#include "engine/reflect/TypeRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Tavo::HyperCasualGame::Pool {

void SpawnableObject::Spawn(engine::Vector3 position) {
  gameObject().SetActive(true);
  transform().SetPosition(position);
}

}  // namespace Tavo::HyperCasualGame::Pool

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Pool::SpawnableObject)
