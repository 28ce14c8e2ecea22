#pragma once
// The eruption's look: the cola's column and its drops in the colour of the bottle skin that is
// worn (brown for the classic cola, green for lemon-lime...), under white foam. Sits on the burst
// body, which is switched on at the eruption; the foam keeps its own colours.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/ParticleSystem.h"

namespace Tavo::HyperCasualGame::Goal {

struct ColaColor {
  int skinType = 0;
  engine::Color color;

  static void Reflect(engine::TypeInfo<ColaColor>& t) {
    t.Field("skinType", &ColaColor::skinType).Field("color", &ColaColor::color);
  }
};

class ColaFountain : public engine::MonoBehaviour {
 public:
  // The cola's colour for a bottle skin; the first entry's for a skin not listed.
  engine::Color ColorFor(int skinType) const;
  const std::vector<engine::Ref<engine::ParticleSystem>>& Liquid() const { return liquid; }

  static void Reflect(engine::TypeInfo<ColaFountain>& t) {
    t.Field("liquid", &ColaFountain::liquid).Field("colors", &ColaFountain::colors);
  }

 protected:
  void OnEnable() override;

 private:
  std::vector<engine::Ref<engine::ParticleSystem>> liquid;
  std::vector<ColaColor> colors;
};

}  // namespace Tavo::HyperCasualGame::Goal
