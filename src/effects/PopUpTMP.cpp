#include "effects/PopUpTMP.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "helper/ColorExtensions.h"
#include "helper/CoroutineHelper.h"
#include "roles/IGameManager.h"
#include "pool/SpawnablePool.h"

namespace Tavo::HyperCasualGame::Effects {

void PopUpTMP::Awake() {
  tmpUI = GetComponentInChildren<engine::TextLabel>(true);
  pool = GetComponentInParent<Pool::SpawnablePool>();
  if (tmpUI) defaultAlpha = tmpUI->color().a;
}

PopUpTMP* PopUpTMP::ShowAt(engine::Vector3 worldPosition, const std::string& text) {
  IGameManager* gm = IGameManager::sSingleton();
  engine::Camera* cam = gm ? gm->MainCamera() : nullptr;
  Pool::SpawnablePool* pool = Pool::SpawnablePool::GetPool(Pool::PoolType::UI_Score);
  if (!cam || !pool) return nullptr;
  engine::Vector3 screen = cam->WorldToScreenPoint(worldPosition);
  if (screen.z <= 0.0f) return nullptr;
  screen.z = 0.0f;
  Pool::SpawnableObject* spawned = pool->SpawnOut(screen);
  PopUpTMP* popUp = spawned ? spawned->GetComponentInChildren<PopUpTMP>() : nullptr;
  engine::TextLabel* label = popUp ? popUp->TmpUI() : nullptr;
  if (!label) return nullptr;
  label->SetText(text);
  Helper::CoroutineHelper::PopUPDisappear(*label, engine::Vector3::up, 50.0f, 0.25f, 0.2f, 0.5f, true);
  return popUp;
}

void PopUpTMP::OnDisable() {
  if (tmpUI) tmpUI->SetColor(Helper::ColorExtensions::With(tmpUI->color(), std::nullopt, std::nullopt, std::nullopt, defaultAlpha));
  if (pool) pool->ReturnObject(this);
}

}  // namespace Tavo::HyperCasualGame::Effects

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Effects::PopUpTMP)
