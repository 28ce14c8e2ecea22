#pragma once
// The bottle's swell before the eruption, with the cola's texture frames. Sits on a child of
// the bottle's scaling object and scales its parent.
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Renderer.h"
#include "helper/CoroutineRun.h"

namespace Tavo::HyperCasualGame::Goal {

class BottleHandler : public engine::MonoBehaviour {
 public:
  engine::Vector3 ExpandToScale() const { return expandToScale; }
  engine::Vector3 ShrinkToScale() const { return shrinkToScale; }
  float ExpandDuration() const { return expandDuration; }
  float WaitDuration() const { return waitDuration; }
  float ShrinkDuration() const { return shrinkDuration; }
  engine::Renderer* ColaRenderer() const { return colaRenderer.get(); }

  void ExpandWaitAndShrink();
  float GetExpandAndWaitDuration() const { return expandDuration + waitDuration; }
  // Texture keys, shown one after the other over the swell and its hold; the last one stays.
  void ChangeColaBaseMap(const std::vector<std::string>& textureList);

  static void Reflect(engine::TypeInfo<BottleHandler>& t) {
    t.Field("expandToScale", &BottleHandler::expandToScale)
        .Field("shrinkToScale", &BottleHandler::shrinkToScale)
        .Field("expandDuration", &BottleHandler::expandDuration)
        .Field("waitDuration", &BottleHandler::waitDuration)
        .Field("shrinkDuration", &BottleHandler::shrinkDuration)
        .Field("colaRenderer", &BottleHandler::colaRenderer)
        .Field("colaTextureList", &BottleHandler::colaTextureList);
  }

 private:
  engine::Vector3 expandToScale = engine::Vector3::one;
  engine::Vector3 shrinkToScale = engine::Vector3::one;
  float expandDuration = 0.5f;
  float waitDuration = 0.5f;
  float shrinkDuration = 1.0f;
  engine::Ref<engine::Renderer> colaRenderer;
  std::vector<std::string> colaTextureList;
};

}  // namespace Tavo::HyperCasualGame::Goal
