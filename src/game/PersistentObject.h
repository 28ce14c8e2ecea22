#pragma once
// Keeps one scene object alive across scene loads; the copy a reload brings is removed at once.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame {

class PersistentObject : public engine::MonoBehaviour {
 public:
  static PersistentObject* sSingleton() { return sInstance.get(); }
  static void Reflect(engine::TypeInfo<PersistentObject>&) {}

 protected:
  void Awake() override;

 private:
  static inline engine::Ref<PersistentObject> sInstance;
};

}  // namespace Tavo::HyperCasualGame
