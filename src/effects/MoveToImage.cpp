#include "effects/MoveToImage.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "helper/ColorExtensions.h"
#include "helper/CoroutineHelper.h"
#include "pool/SpawnablePool.h"

namespace Tavo::HyperCasualGame::Effects {

void MoveToImage::Awake() {
  pool = GetComponentInParent<Pool::SpawnablePool>();
  image = GetComponentInChildren<engine::Image>(true);
  if (image) defaultAlpha = image->color().a;
}

void MoveToImage::OnEnable() {
  if (image) Helper::CoroutineHelper::FadeFromTo(*image, 0.0f, 1.0f, fadeInDuration);
}

void MoveToImage::OnDisable() {
  if (image) image->SetColor(Helper::ColorExtensions::With(image->color(), std::nullopt, std::nullopt, std::nullopt, defaultAlpha));
  if (pool) pool->ReturnObject(this);
}

}  // namespace Tavo::HyperCasualGame::Effects

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Effects::MoveToImage)
