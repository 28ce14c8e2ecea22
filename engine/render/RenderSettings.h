#pragma once
// Scene-wide look: the sky material that cameras clearing to the sky draw, the ambient light
// (a gradient from sky to ground colours, so that shadowed sides stay soft) and the sun.
// A RenderEnvironment component in a scene file sets them when the scene starts.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/assets/Assets.h"
#include "engine/math/Color.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class Material;
class Light;

enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3 };

class RenderSettings {
 public:
  // The sky: a material of the "Skybox/Gradient" shader; the default when none was set.
  static Material* skybox();
  static void SetSkybox(Material* material);
  static AmbientMode ambientMode();
  static void SetAmbientMode(AmbientMode mode);
  static Color ambientSkyColor();
  static void SetAmbientSkyColor(const Color& c);
  static Color ambientEquatorColor();
  static void SetAmbientEquatorColor(const Color& c);
  static Color ambientGroundColor();
  static void SetAmbientGroundColor(const Color& c);
  // The flat ambient colour (the sky colour in gradient modes).
  static Color ambientLight() { return ambientSkyColor(); }
  static void SetAmbientLight(const Color& c) { SetAmbientSkyColor(c); }
  static float ambientIntensity();
  static void SetAmbientIntensity(float v);
  static Light* sun();
  static void SetSun(Light* light);
  // Back to the defaults (tests, scene changes).
  static void Reset();
};

// Applies its values to RenderSettings when it wakes.
class RenderEnvironment : public Behaviour {
 public:
  void Awake() override;

  static void Reflect(TypeInfo<RenderEnvironment>& t) {
    t.Field("skybox", &RenderEnvironment::skybox);
    t.Field("ambientMode", &RenderEnvironment::ambientMode);
    t.Field("ambientSkyColor", &RenderEnvironment::ambientSkyColor);
    t.Field("ambientEquatorColor", &RenderEnvironment::ambientEquatorColor);
    t.Field("ambientGroundColor", &RenderEnvironment::ambientGroundColor);
    t.Field("ambientIntensity", &RenderEnvironment::ambientIntensity);
  }

  AssetRef<Material> skybox;
  AmbientMode ambientMode = AmbientMode::Trilight;
  Color ambientSkyColor{0.54f, 0.57f, 0.66f, 1.0f};
  Color ambientEquatorColor{0.47f, 0.47f, 0.51f, 1.0f};
  Color ambientGroundColor{0.36f, 0.34f, 0.38f, 1.0f};
  float ambientIntensity = 1.0f;

 private:
  void Apply();
};

}  // namespace engine
