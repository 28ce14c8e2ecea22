/*
 * Remembers the label's alpha at Awake and, on each disable, writes it back before returning the
 * copy to the pool found among its parents.
 */
#include "helper/PopUpTMP.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "helper/ColorExtensions.h"
#include "helper/SpawnablePool.h"

namespace Tavo::HyperCasualGame::Pool {

void PopUpTMP::Awake() {
  tmpUI = GetComponentInChildren<engine::TextLabel>(true);
  // Looked up only once, so the copy must already sit under its pool here; without one, OnDisable
  // returns nothing.
  pool = GetComponentInParent<SpawnablePool>();
  if (tmpUI) defaultAlpha = tmpUI->color().a;
}

void PopUpTMP::OnDisable() {
  if (tmpUI) tmpUI->SetColor(Helper::ColorExtensions::With(tmpUI->color(), std::nullopt, std::nullopt, std::nullopt, defaultAlpha));
  if (pool) pool->ReturnObject(this);
}

}  // namespace Tavo::HyperCasualGame::Pool

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Pool::PopUpTMP)
