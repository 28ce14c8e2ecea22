#pragma once
// Draws the particle system on the same object inside its canvas, in hierarchy order, as the
// UI's own geometry: confetti over the HUD and under the fader. The system's local space is
// the element's (canvas units, y up); cameras leave a system drawn this way out.
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ParticleSystem;

class UIParticleRenderer : public Graphic {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Populate(QuadBatch& batch) override;

  static void Reflect(TypeInfo<UIParticleRenderer>& t) { Graphic::Reflect(t); }

 private:
  ParticleSystem* system() const;
};

}  // namespace engine
