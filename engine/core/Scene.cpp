#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

Event<Scene&, LoadSceneMode>& SceneEvents::loaded() {
  static Event<Scene&, LoadSceneMode> event;
  return event;
}

Event<Scene&>& SceneEvents::unloaded() {
  static Event<Scene&> event;
  return event;
}

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  // Roots go in reverse so later objects, which may refer to earlier ones, go first.
  while (!roots_.empty()) roots_.pop_back();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

// A root that matches by name but lacks the rest of the path does not end the search: with two
// roots named A, where just the second has a child B, "A/B" finds that child.
GameObject* Scene::Find(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->name() != rootName) continue;
    if (slash == std::string_view::npos) return r.get();
    if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

const std::vector<Scene*>& Scene::LoadedScenes() {
  static const std::vector<Scene*> none;
  auto* rt = Runtime::CurrentOrNull();
  return rt ? rt->loadedScenes() : none;
}

void Scene::AddRoot(std::unique_ptr<GameObject> go, int index) {
  go->parent_ = nullptr;
  GameObject::NoteHierarchyChange();
  if (index < 0 || index >= static_cast<int>(roots_.size())) roots_.push_back(std::move(go));
  else roots_.insert(roots_.begin() + index, std::move(go));
}

std::unique_ptr<GameObject> Scene::RemoveRoot(GameObject* go) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == go; });
  if (it == roots_.end()) return nullptr;
  auto owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

}  // namespace engine
