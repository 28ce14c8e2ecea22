#pragma once
// Marks an object that shows one skin's look; switchers activate the marked object whose skin
// is equipped and hide the others.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"
#include "skin/SkinType.h"

namespace Tavo::HyperCasualGame::Character::Skin {

class SkinSet : public engine::MonoBehaviour {
 public:
  Skin::SkinType SkinType() const { return skinType; }

  static void Reflect(engine::TypeInfo<SkinSet>& t) { t.Field("skinType", &SkinSet::skinType); }

 private:
  Skin::SkinType skinType = Skin::SkinType::Default;
};

}  // namespace Tavo::HyperCasualGame::Character::Skin
