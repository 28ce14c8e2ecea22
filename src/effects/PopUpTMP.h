#pragma once
// A pooled score label: its pop-up routine hides it at the end, which sends it home with the
// alpha it was designed with.
#include <string>

#include "engine/math/Vector3.h"
#include "engine/ui/TextLabel.h"
#include "pool/SpawnableObject.h"

namespace Tavo::HyperCasualGame::Pool {
class SpawnablePool;
}

namespace Tavo::HyperCasualGame::Effects {

class PopUpTMP : public Pool::SpawnableObject {
 public:
  engine::TextLabel* TmpUI() const { return tmpUI.get(); }

  // Pops `text` (rich text: colours and sizes go in its tags, so a pooled label keeps its own)
  // up over a point of the world and fades it: how pickups and gates show what they changed.
  // Null when there is no camera, no pool or the point is behind the camera.
  static PopUpTMP* ShowAt(engine::Vector3 worldPosition, const std::string& text);

  static void Reflect(engine::TypeInfo<PopUpTMP>&) {}

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::TextLabel> tmpUI;
  engine::Ref<Pool::SpawnablePool> pool;
  float defaultAlpha = 1.0f;
};

}  // namespace Tavo::HyperCasualGame::Effects
