#include "effects/Effect.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "helper/CoroutineHelper.h"
#include "pool/SpawnablePool.h"

namespace Tavo::HyperCasualGame::Effects {

void Effect::Awake() {
  pool = GetComponentInParent<Pool::SpawnablePool>();
  ps = GetComponentInChildren<engine::ParticleSystem>(true);
}

void Effect::OnEnable() {
  engine::Ref<engine::GameObject> go(&gameObject());
  Helper::CoroutineHelper::WaitFor(ps ? ps->duration : 0.0f, [go]() {
    if (go) go->SetActive(false);
  });
  if (ps) ps->Play();
}

void Effect::OnDisable() {
  if (pool) pool->ReturnObject(this);
}

}  // namespace Tavo::HyperCasualGame::Effects

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Effects::Effect)
