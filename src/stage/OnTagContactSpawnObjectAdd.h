#pragma once
// Scatters pooled objects around whatever touches it; each one is briefly not solid so that it
// does not knock the toucher about.
#include "stage/OnTagContactSpawnObject.h"

namespace Tavo::HyperCasualGame::Stage {

class OnTagContactSpawnObjectAdd : public OnTagContactSpawnObject {
 public:
  int TotalSpawn() const { return totalSpawn; }

  void Contact(engine::GameObject& go) override;

  static void Reflect(engine::TypeInfo<OnTagContactSpawnObjectAdd>& t) {
    OnTagContactSpawnObject::Reflect(t);
    t.Field("totalSpawn", &OnTagContactSpawnObjectAdd::totalSpawn);
  }

 private:
  int totalSpawn = 1;
};

}  // namespace Tavo::HyperCasualGame::Stage
