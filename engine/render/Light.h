#pragma once
// The scene's sun: the first enabled directional light (or RenderSettings' sun) lights every
// lit material; it shines along its transform's forward axis.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Behaviour {
 public:
  ~Light() override;
  LightType type() const { return type_; }
  void SetType(LightType t) { type_ = t; }
  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  float intensity() const { return intensity_; }
  void SetIntensity(float i) { intensity_ = i; }

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeInfo<Light>& t) {
    t.Field("lightType", &Light::type_);  // "type" names the component in scene files
    t.Field("color", &Light::color_);
    t.Field("intensity", &Light::intensity_);
  }

 private:
  LightType type_ = LightType::Directional;
  Color color_{1.0f, 0.96f, 0.90f, 1.0f};
  float intensity_ = 0.6f;
};

}  // namespace engine
