#include "goal/PanelController.h"

#include <algorithm>

#include "camera_view/CameraHandler.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "helper/CoroutineHelper.h"
#include "roles/IGameManager.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Goal::PanelController)

namespace Tavo::HyperCasualGame::Goal {

namespace {
engine::MeshRenderer* PanelRenderer(engine::Transform& parent, int i) {
  return parent.GetChild(i).GetComponent<engine::MeshRenderer>();
}
}  // namespace

void PanelController::Start() {
  materialList.clear();
  if (!panelParent) return;
  for (int i = 0; i < panelParent->childCount(); ++i) {
    engine::MeshRenderer* rend = PanelRenderer(*panelParent, i);
    // Read before the grey material goes on, as this list is what restores the colours. A panel
    // without a renderer gets a null entry, so list index and child index stay equal.
    materialList.push_back(rend ? &rend->material() : nullptr);
    if (rend && monochromeMaterial.get()) rend->SetSharedMaterial(monochromeMaterial.get());
  }
}

void PanelController::Update() {
  IGameManager* gm = IGameManager::sSingleton();
  if (!gm || !panelParent || !highestPoint || gm->GameState() != GameState::EndAnimation) return;
  const CameraView::CameraHandler* rig = gm->Found<CameraView::CameraHandler>();
  if (!rig || !rig->enabled()) return;
  const float height = highestPoint->position().y;
  for (int i = startIndex; i < panelParent->childCount(); ++i) {
    engine::MeshRenderer* rend = PanelRenderer(*panelParent, i);
    if (!rend) continue;
    if (height < rend->bounds().min().y) break;
    if (static_cast<std::size_t>(i) < materialList.size() && materialList[static_cast<std::size_t>(i)])
      rend->SetSharedMaterial(materialList[static_cast<std::size_t>(i)]);
    startIndex = i;
    if (i >= poppedCount) {
      poppedCount = i + 1;
      PopMark(i);
    }
  }
}

void PanelController::PopMark(int i) {
  if (!markParent || i >= markParent->childCount()) return;
  engine::Ref<engine::Transform> mark(&markParent->GetChild(i));
  const engine::Vector3 rest = mark->localScale();
  // Up to 1.7 times in a tenth of a second, back over a quarter.
  Helper::CoroutineHelper::WaitFor(0.35f, [mark, rest] {
    if (mark) mark->SetLocalScale(rest);
  }, [mark, rest](float t) {
    if (!mark) return;
    const float k = t < 0.1f ? t / 0.1f : std::max(0.0f, 1.0f - (t - 0.1f) / 0.25f);
    mark->SetLocalScale(rest * (1.0f + 0.7f * k));
  });
}

bool PanelController::IsLit(int i) const {
  if (!panelParent || i < 0 || i >= panelParent->childCount() || static_cast<std::size_t>(i) >= materialList.size())
    return false;
  const engine::MeshRenderer* rend = PanelRenderer(*panelParent, i);
  return rend && rend->sharedMaterial() == materialList[static_cast<std::size_t>(i)];
}

}  // namespace Tavo::HyperCasualGame::Goal
