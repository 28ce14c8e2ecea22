#pragma once
// One entry of the template catalogue: a kind and the template object laid out for it. The
// template is held by its asset key, which is also its JSON form.
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "stage/CollidableType.h"

namespace Tavo::HyperCasualGame::Stage {

class CollidableTransform {
 public:
  CollidableTransform() = default;
  CollidableTransform(HyperCasualGame::Stage::CollidableType collidableType,
                      engine::AssetRef<engine::GameObject> collidableTransform)
      : collidableType(collidableType), collidableTransform(std::move(collidableTransform)) {}

  HyperCasualGame::Stage::CollidableType CollidableType() const { return collidableType; }
  // The template's transform; null when its key names no template.
  engine::Transform* Transform() const {
    engine::GameObject* go = collidableTransform.get();
    return go ? &go->transform() : nullptr;
  }
  const std::string& TemplateKey() const { return collidableTransform.key(); }

  static void Reflect(engine::TypeInfo<CollidableTransform>& t) {
    t.Field("collidableType", &CollidableTransform::collidableType)
        .Field("collidableTransform", &CollidableTransform::collidableTransform);
  }

 private:
  HyperCasualGame::Stage::CollidableType collidableType = HyperCasualGame::Stage::CollidableType::None;
  engine::AssetRef<engine::GameObject> collidableTransform;
};

}  // namespace Tavo::HyperCasualGame::Stage
