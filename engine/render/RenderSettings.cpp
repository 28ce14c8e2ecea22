/*
 * Keeps the scene-wide look in one process-wide State that the static accessors read and write, so
 * values last until overwritten or Reset. A RenderEnvironment copies its fields into it on Awake;
 * changing those fields later has no effect here. Lights enter and leave the registry here, which
 * sun() searches.
 */
#include "engine/render/RenderSettings.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

namespace {

struct State {
  Ref<Material> skybox;
  // Tells "never set" from "set to null": after SetSkybox(nullptr), skybox() no longer falls back
  // to the default material.
  bool skyboxSet = false;
  AmbientMode mode = AmbientMode::Trilight;
  Color sky{0.54f, 0.57f, 0.66f, 1.0f};
  Color equator{0.47f, 0.47f, 0.51f, 1.0f};
  Color ground{0.36f, 0.34f, 0.38f, 1.0f};
  float intensity = 1.0f;
  Ref<Light> sun;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

Material* RenderSettings::skybox() {
  if (S().skyboxSet) return S().skybox.get();
  return Material::Find("Default-Skybox");
}
void RenderSettings::SetSkybox(Material* material) {
  S().skybox = material;
  S().skyboxSet = true;
}
AmbientMode RenderSettings::ambientMode() { return S().mode; }
void RenderSettings::SetAmbientMode(AmbientMode mode) { S().mode = mode; }
Color RenderSettings::ambientSkyColor() { return S().sky; }
void RenderSettings::SetAmbientSkyColor(const Color& c) { S().sky = c; }
Color RenderSettings::ambientEquatorColor() { return S().equator; }
void RenderSettings::SetAmbientEquatorColor(const Color& c) { S().equator = c; }
Color RenderSettings::ambientGroundColor() { return S().ground; }
void RenderSettings::SetAmbientGroundColor(const Color& c) { S().ground = c; }
float RenderSettings::ambientIntensity() { return S().intensity; }
void RenderSettings::SetAmbientIntensity(float v) { S().intensity = v; }
Light* RenderSettings::sun() {
  if (Light* l = S().sun.get()) return l;
  // Without a chosen sun, the directional light enabled longest wins, since Add appends to the
  // list.
  for (Light* l : RenderRegistry::lights())
    if (l->type() == LightType::Directional) return l;
  return nullptr;
}
void RenderSettings::SetSun(Light* light) { S().sun = light; }
void RenderSettings::Reset() { S() = State(); }

// Remove ignores an absent item, so this works whether or not OnDisable ran first.
Light::~Light() { RenderRegistry::Remove(RenderRegistry::lights(), this); }
void Light::OnEnable() { RenderRegistry::Add(RenderRegistry::lights(), this); }
void Light::OnDisable() { RenderRegistry::Remove(RenderRegistry::lights(), this); }

void RenderEnvironment::Awake() { Apply(); }

void RenderEnvironment::Apply() {
  // A keyed reference is looked up by name, an unkeyed one gives its direct pointer. If neither
  // yields a material, the previous sky stays, though the ambient values below are still
  // overwritten.
  Material* sky = skybox.key().empty() ? skybox.get() : Material::Find(skybox.key());
  if (sky) RenderSettings::SetSkybox(sky);
  RenderSettings::SetAmbientMode(ambientMode);
  RenderSettings::SetAmbientSkyColor(ambientSkyColor);
  RenderSettings::SetAmbientEquatorColor(ambientEquatorColor);
  RenderSettings::SetAmbientGroundColor(ambientGroundColor);
  RenderSettings::SetAmbientIntensity(ambientIntensity);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Light)
ENGINE_REGISTER_TYPE(engine::RenderEnvironment)
