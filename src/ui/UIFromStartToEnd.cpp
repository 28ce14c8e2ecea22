/*
 * Runs an endless round trip: SpawnToEndArea starts the way out, its callback starts the way back,
 * and the callback of that calls SpawnToEndArea again. `cr` is replaced at each leg, so OnDisable
 * stops the one under way.
 */
#include "ui/UIFromStartToEnd.h"

#include "engine/reflect/TypeRegistry.h"
#include "helper/CoroutineHelper.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::UI::UIFromStartToEnd)

namespace Tavo::HyperCasualGame::UI {

using Helper::CoroutineHelper;

// The count is ignored, and the result is the time of one leg, although the movement goes on after
// it.
float UIFromStartToEnd::UIAppearToEndArea(int) {
  SpawnToEndArea();
  return duration;
}

void UIFromStartToEnd::SpawnToEndArea() {
  if (!movingTrans || !startArea || !endArea) return;
  const engine::Vector3 disregard{0.0f, movingTrans->localPosition().y, 0.0f};
  engine::Ref<UIFromStartToEnd> self(this);
  cr = CoroutineHelper::LerpFromTo(
      *movingTrans, startArea->localPosition(), endArea->localPosition(), duration,
      [self, disregard] {
        if (!self || !self->movingTrans || !self->startArea || !self->endArea) return;
        self->cr = CoroutineHelper::LerpFromTo(
            *self->movingTrans, self->endArea->localPosition(), self->startArea->localPosition(), self->duration,
            [self] {
              if (self) self->SpawnToEndArea();
            },
            disregard);
      },
      disregard);
}

void UIFromStartToEnd::OnDisable() {
  if (cr) cr->StopCoroutine();
}

}  // namespace Tavo::HyperCasualGame::UI
