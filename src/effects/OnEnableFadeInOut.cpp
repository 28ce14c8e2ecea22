#include "effects/OnEnableFadeInOut.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "helper/CoroutineHelper.h"

namespace Tavo::HyperCasualGame::Effects {

void OnEnableFadeInOut::Awake() { sr = GetComponentInChildren<engine::SpriteRenderer>(true); }

void OnEnableFadeInOut::OnEnable() { FadeInOut(); }

void OnEnableFadeInOut::OnDisable() {
  if (cr) cr->StopCoroutine();
}

void OnEnableFadeInOut::FadeInOut() {
  if (!sr) return;
  engine::Ref<OnEnableFadeInOut> self(this);
  cr = Helper::CoroutineHelper::FadeFromTo(*sr, 0.0f, 1.0f, fadeInDuration, [self] {
    if (!self || !self->sr) return;
    self->cr = Helper::CoroutineHelper::FadeTo(*self->sr, 0.0f, self->fadeOutDuration, [self] {
      if (self && self->isLoop && self->isActiveAndEnabled()) self->FadeInOut();
    });
  });
}

}  // namespace Tavo::HyperCasualGame::Effects

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Effects::OnEnableFadeInOut)
