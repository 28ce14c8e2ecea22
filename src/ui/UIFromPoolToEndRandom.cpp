#include "ui/UIFromPoolToEndRandom.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "helper/CoroutineHelper.h"
#include "helper/MathHelper.h"
#include "effects/MoveToImage.h"
#include "pool/PoolManager.h"
#include "pool/SpawnablePool.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::UI::UIFromPoolToEndRandom)

namespace Tavo::HyperCasualGame::UI {

using Helper::CoroutineHelper;

float UIFromPoolToEndRandom::UIAppearToEndArea(int totalSpawn) {
  // Both callbacks outlive this call, so the flag is shared between them instead of being a local
  // variable.
  auto ended = std::make_shared<bool>(false);
  CoroutineHelper::WaitFor(duration, [ended] { *ended = true; });
  engine::Ref<UIFromPoolToEndRandom> self(this);
  // A count of 0 gives an endless interval: only the first icon comes, and the end still does.
  const float every = duration / static_cast<float>(totalSpawn);
  // With a duration of 1 second and 20 icons the interval is 0.05 seconds.
  CoroutineHelper::RunActionUntilBreak(
      every,
      [self] {
        if (self) self->SpawnToEndArea();
      },
      [self, ended] {
        // The loop ends by the flag even when the component is gone; only the event is then left
        // out.
        if (!*ended) return false;
        if (self) self->onFinishSpawn.Invoke();
        return true;
      },
      true);
  return duration;
}

void UIFromPoolToEndRandom::SpawnToEndArea() {
  Pool::SpawnablePool* pool = Pool::PoolManager::sSingleton() ? Pool::PoolManager::sSingleton()->GetPool(poolType)
                                                               : Pool::SpawnablePool::GetPool(poolType);
  if (!pool || !startArea || !endArea) return;
  Pool::SpawnableObject* icon = pool->SpawnOut(startArea->position());
  if (!icon) return;
  ++spawnCount;
  engine::Transform& t = icon->transform();
  t.SetLocalPosition(t.localPosition() +
                     Helper::MathHelper::RandomVector({min.x, min.y, 0.0f}, {max.x, max.y, 0.0f}));
  engine::Ref<Pool::SpawnableObject> item(icon);
  CoroutineHelper::LerpTo(
      t, endArea->position(), 0.5f,
      [item] {
        if (!item) return;
        auto* mover = item->GetComponent<Effects::MoveToImage>();
        engine::Image* image = mover ? mover->Image() : nullptr;
        if (!image) {
          item->gameObject().SetActive(false);
          return;
        }
        CoroutineHelper::FadeTo(*image, 0.0f, 0.2f, [item] {
          if (item) item->gameObject().SetActive(false);
        });
      },
      engine::Vector3::zero, true, engine::Space::World);
}

}  // namespace Tavo::HyperCasualGame::UI
