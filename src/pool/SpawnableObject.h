#pragma once
// Base of every component that lives on a pooled copy. A copy is handed out inactive; Spawn
// switches it on where it is wanted.
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Pool {

class SpawnableObject : public engine::MonoBehaviour {
 public:
  virtual void Spawn(engine::Vector3 position);

  static void Reflect(engine::TypeInfo<SpawnableObject>&) {}
};

}  // namespace Tavo::HyperCasualGame::Pool
