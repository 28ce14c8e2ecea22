#include "game/PersistentObject.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace Tavo::HyperCasualGame {

void PersistentObject::Awake() {
  if (sInstance && sInstance.get() != this) {
    engine::Object::DestroyImmediate(&gameObject());
    return;
  }
  sInstance = this;
  engine::Object::DontDestroyOnLoad(&gameObject());
}

}  // namespace Tavo::HyperCasualGame

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::PersistentObject)
