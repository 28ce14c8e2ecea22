#pragma once
// Dresses the player in the equipped didozi skin.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Character::Skin {

class SkinController : public engine::MonoBehaviour {
 public:
  int SetDefaultIndex() const { return setDefaultIndex; }
  engine::Transform* ActiveSkin() const { return activeSkin.get(); }
  // Puts the equipped didozi skin on the player; the argument is not used.
  void ChangeSkin(bool isRewardedSkin = false);
  // How many times a skin was put on (read by tests and the debug screen).
  int ChangeCount() const { return changeCount; }

  static void Reflect(engine::TypeInfo<SkinController>& t) {
    t.Field("setDefaultIndex", &SkinController::setDefaultIndex).Field("activeSkin", &SkinController::activeSkin);
  }

 private:
  int setDefaultIndex = 0;
  engine::Ref<engine::Transform> activeSkin;
  int changeCount = 0;
};

}  // namespace Tavo::HyperCasualGame::Character::Skin
