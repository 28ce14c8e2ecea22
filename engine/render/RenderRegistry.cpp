#include "engine/render/RenderRegistry.h"

namespace engine {

std::vector<Camera*>& RenderRegistry::cameras() {
  static std::vector<Camera*> v;
  return v;
}
std::vector<MeshRenderer*>& RenderRegistry::meshRenderers() {
  static std::vector<MeshRenderer*> v;
  return v;
}
std::vector<SpriteRenderer*>& RenderRegistry::spriteRenderers() {
  static std::vector<SpriteRenderer*> v;
  return v;
}
std::vector<Light*>& RenderRegistry::lights() {
  static std::vector<Light*> v;
  return v;
}
std::vector<ParticleSystem*>& RenderRegistry::particleSystems() {
  static std::vector<ParticleSystem*> v;
  return v;
}

}  // namespace engine
