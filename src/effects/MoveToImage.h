#pragma once
// A pooled flying icon: fades in when spawned and goes home with its designed alpha.
#include "engine/ui/Image.h"
#include "pool/SpawnableObject.h"

namespace Tavo::HyperCasualGame::Pool {
class SpawnablePool;
}

namespace Tavo::HyperCasualGame::Effects {

class MoveToImage : public Pool::SpawnableObject {
 public:
  engine::Image* Image() const { return image.get(); }

  static void Reflect(engine::TypeInfo<MoveToImage>& t) { t.Field("fadeInDuration", &MoveToImage::fadeInDuration); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float fadeInDuration = 0.25f;
  engine::Ref<Pool::SpawnablePool> pool;
  engine::Ref<engine::Image> image;
  float defaultAlpha = 1.0f;
};

}  // namespace Tavo::HyperCasualGame::Effects
