#include "goal/BottleHandler.h"

#include "audio/AudioHandler.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "helper/CoroutineHelper.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Goal::BottleHandler)

namespace Tavo::HyperCasualGame::Goal {

using Helper::CoroutineHelper;

namespace {

// Starts from the scale at the moment of the call, so the shrink sets off from wherever the swell
// left the target.
Helper::CoroutineRunPtr ScaleTo(engine::Ref<engine::Transform> target, engine::Vector3 to, float duration,
                                std::function<void()> doLast) {
  return CoroutineHelper::LerpWithinSeconds<engine::Vector3>(
      target->localScale(), to, duration,
      [target](engine::Vector3 s) {
        if (target) target->SetLocalScale(s);
      },
      std::move(doLast));
}

}  // namespace

void BottleHandler::ExpandWaitAndShrink() {
  engine::Transform* parent = transform().parent();
  if (!parent) return;
  Audio::AudioHandler::PlaySfx(&Audio::AudioDefinition::BottleSwellClip);
  engine::Ref<engine::Transform> target(parent);
  const engine::Vector3 shrink = shrinkToScale;
  const float wait = waitDuration;
  const float shrinkTime = shrinkDuration;
  ScaleTo(target, expandToScale, expandDuration, [target, shrink, wait, shrinkTime] {
    if (!target) return;
    CoroutineHelper::WaitFor(wait, [target, shrink, shrinkTime] {
      if (target) ScaleTo(target, shrink, shrinkTime, nullptr);
    });
  });
  ChangeColaBaseMap(colaTextureList);
}

void BottleHandler::ChangeColaBaseMap(const std::vector<std::string>& textureList) {
  const std::size_t n = textureList.size();
  if (n == 0) return;
  // Frames share the swell and hold evenly. With the default 0.5 + 0.5 seconds and four textures
  // the step is 0.25, so they change at 0, 0.25, 0.5 and 0.75.
  const float step = (expandDuration + waitDuration) / static_cast<float>(n);
  engine::Ref<engine::Renderer> rend = colaRenderer;
  for (std::size_t i = 0; i < n; ++i) {
    std::string key = textureList[i];
    CoroutineHelper::WaitFor(step * static_cast<float>(i), [rend, key] {
      if (rend) rend->material().SetTexture("_BaseMap", engine::Texture2D::Find(key));
    });
  }
}

}  // namespace Tavo::HyperCasualGame::Goal
