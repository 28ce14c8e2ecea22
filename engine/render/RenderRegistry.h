#pragma once
// The enabled cameras, renderers (a list for each kind, so that drawing never asks a renderer
// what it is), lights and particle systems, kept as they enable and disable so that drawing
// never searches the scene. Plain lists: headless runs pay one push and one erase per enable,
// and nothing per frame.
#include <algorithm>
#include <vector>

namespace engine {

class Camera;
class MeshRenderer;
class SpriteRenderer;
class Light;
class ParticleSystem;

class RenderRegistry {
 public:
  static std::vector<Camera*>& cameras();
  static std::vector<MeshRenderer*>& meshRenderers();
  static std::vector<SpriteRenderer*>& spriteRenderers();
  static std::vector<Light*>& lights();
  static std::vector<ParticleSystem*>& particleSystems();

  template <class T>
  static void Add(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  template <class T>
  static void Remove(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
  }
};

}  // namespace engine
