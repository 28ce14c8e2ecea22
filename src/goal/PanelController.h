#pragma once
// The column of reward panels beside the eruption: all grey at first, each lit in turn as the
// burst body rises past its lower edge, its height mark popping as it lights.
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Material.h"

namespace Tavo::HyperCasualGame::Goal {

class PanelController : public engine::MonoBehaviour {
 public:
  engine::Transform* HighestPoint() const { return highestPoint.get(); }
  void SetHighestPoint(engine::Transform* point) { highestPoint = point; }
  int StartIndex() const { return startIndex; }
  // Whether panel i shows its own colours again.
  bool IsLit(int i) const;

  static void Reflect(engine::TypeInfo<PanelController>& t) {
    t.Field("panelParent", &PanelController::panelParent)
        .Field("monochromeMaterial", &PanelController::monochromeMaterial)
        .Field("highestPoint", &PanelController::highestPoint)
        .Field("startIndex", &PanelController::startIndex)
        .Field("markParent", &PanelController::markParent);
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  void PopMark(int i);
  engine::Ref<engine::Transform> panelParent;
  engine::AssetRef<engine::Material> monochromeMaterial;
  engine::Ref<engine::Transform> highestPoint;
  int startIndex = 0;
  // The height marks, one a panel in the same order.
  engine::Ref<engine::Transform> markParent;
  int poppedCount = 0;
  // Each panel's own material, in child order (owned by the panel's renderer).
  std::vector<engine::Material*> materialList;
};

}  // namespace Tavo::HyperCasualGame::Goal
