#pragma once
// Base of components that exist once for the whole run and survive scene loads. The instance is
// found in the loaded scenes, or made on first use on a new object named after the type.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "helper/ApplicationManager.h"

namespace Tavo::Helper {

template <class T>
class ComponentSingleton : public engine::MonoBehaviour {
 public:
  // Nothing while the application is quitting: a late caller must not create a new host that
  // would outlive the runtime's tear-down.
  static T* Instance() {
    if (ApplicationManager::IsQuit()) return nullptr;
    if (!sInstance) {
      T* found = engine::GameObject::FindObjectOfType<T>();
      if (!found) {
        engine::GameObject& go = engine::GameObject::Create(engine::TypeRegistry::Of<T>().name);
        found = &go.AddComponent<T>();
      }
      sInstance = found;
      engine::Object::DontDestroyOnLoad(found->gameObject());
    }
    return sInstance.get();
  }
  // The instance if one has been taken and is still alive; never finds or creates one.
  static T* ExistingInstance() { return sInstance.get(); }

 protected:
  // A copy that a scene load brings while the instance lives on removes itself.
  void Awake() override {
    if (sInstance && sInstance.get() != this) engine::Object::Destroy(&gameObject());
  }

 public:

 private:
  static inline engine::Ref<T> sInstance;
};

}  // namespace Tavo::Helper
