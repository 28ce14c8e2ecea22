/*
 * Keeps the four lists as function-local statics, each built on its first call, so registering
 * works even before other files' statics are initialised.
 */
#include "engine/render/RenderRegistry.h"

namespace engine {

std::vector<Camera*>& RenderRegistry::cameras() {
  static std::vector<Camera*> v;
  return v;
}
std::vector<Renderer*>& RenderRegistry::renderers() {
  static std::vector<Renderer*> v;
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
