#pragma once
// One sector of the reward roulette: its image, its upper bound on the 0-to-1 scale of the
// needle's swing (also the image's fill) and its multiplier.
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Image.h"

namespace Tavo::HyperCasualGame::Goal {

struct MinigameMultiplier {
  engine::Ref<engine::Image> image;
  float value = 0.0f;
  int multiplication = 1;

  engine::Image* Image() const { return image.get(); }
  float Value() const { return value; }
  int Multiplication() const { return multiplication; }

  static void Reflect(engine::TypeInfo<MinigameMultiplier>& t) {
    t.Field("image", &MinigameMultiplier::image)
        .Field("value", &MinigameMultiplier::value)
        .Field("multiplication", &MinigameMultiplier::multiplication);
  }
};

}  // namespace Tavo::HyperCasualGame::Goal
