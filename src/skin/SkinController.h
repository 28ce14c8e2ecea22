#pragma once
// Dresses the player in the equipped didozi skin, and the stage's gold coins with it.
#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "helper/CoroutineRun.h"
#include "remote_tuning/IRemoteConfigUpdate.h"
#include "skin/SkinType.h"

namespace Tavo::HyperCasualGame::Character::Skin {

class SkinController : public engine::MonoBehaviour,
                       public IRemoteConfigUpdate<RemoteService::SkinControllerUpdate> {
 public:
  int SetDefaultIndex() const { return setDefaultIndex; }
  engine::Transform* ActiveSkin() const { return activeSkin.get(); }
  // Replaces the shown model with a copy of the equipped skin's; the argument is not used.
  void ChangeSkin(bool isRewardedSkin = false);
  void RCUpdate(RemoteService::SkinControllerUpdate updatedClass) override;
  // Raised with the skin the player now wears; the stage's gold coins follow it (the stage
  // stands above the shop, so it listens rather than being called).
  static engine::Event<SkinType>& OnSkinChanged() {
    static engine::Event<SkinType> event;
    return event;
  }

  static void Reflect(engine::TypeInfo<SkinController>& t) {
    t.Field("setDefaultIndex", &SkinController::setDefaultIndex).Remote("SetDefaultIndex", 0, 100)
        .Field("activeSkin", &SkinController::activeSkin);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int setDefaultIndex = 0;
  engine::Ref<engine::Transform> activeSkin;
  Helper::CoroutineRunPtr changeCR;
};

}  // namespace Tavo::HyperCasualGame::Character::Skin
