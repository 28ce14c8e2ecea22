#pragma once
// On a minion: each time it is switched on (spawned from its pool), its model takes the mesh and
// material of the equipped didozi skin, so the swarm wears what the player wears.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/MeshRenderer.h"

namespace Tavo::HyperCasualGame::Shop {

class OnEnableSkinModel : public engine::MonoBehaviour {
 public:
  // Puts the equipped skin's look on the model now.
  void ApplyEquippedSkin();

  static void Reflect(engine::TypeInfo<OnEnableSkinModel>& t) {
    t.Field("modelRenderer", &OnEnableSkinModel::modelRenderer);
  }

 protected:
  void OnEnable() override { ApplyEquippedSkin(); }

 private:
  engine::Ref<engine::MeshRenderer> modelRenderer;
};

}  // namespace Tavo::HyperCasualGame::Shop
