#pragma once
// Extra pull downwards on top of the world's gravity, while enabled: the goal's fall and the
// minions' drop into the bottle are quicker and heavier with it.
#include "engine/core/MonoBehaviour.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Motion {

class AddGravity : public engine::MonoBehaviour {
 public:
  float AddedWeight() const { return addedWeight; }

  static void Reflect(engine::TypeInfo<AddGravity>& t) { t.Field("addedWeight", &AddGravity::addedWeight); }

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  float addedWeight = 0.5f;
  engine::Ref<engine::Rigidbody> rgBody;
};

}  // namespace Tavo::HyperCasualGame::Motion
