#pragma once
// A scene object: name, tag, layer, active flag, a Transform and its components. A GameObject
// owns its components and its children; its scene owns the root objects.
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;
class Transform;

class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  // Creates an object at the root of the active scene (or of `scene`), active.
  static GameObject& Create(std::string name = "GameObject", Scene* scene = nullptr);
  static GameObject& Create(std::string name, Transform& parent);

  Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }

  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);
  // Counts the layer changes of every object: whoever caches layers reads them again only
  // after it moved on (the physics world, once per step).
  static std::uint64_t LayersVersion();
  // Counts the changes of any object's parent, in the same way (a body's depth in the tree).
  static std::uint64_t HierarchyVersion();

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  template <class T>
  T& AddComponent() {
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    AttachComponent(std::move(owned), &DescriptorOf<T>());
    return ref;
  }
  // Adds a component by its registered type name (scene files); null if unknown.
  Component* AddComponent(std::string_view typeName);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Itself first, then children depth first; inactive objects only on request.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // The same into a list the caller keeps (cleared first), for code that must not allocate.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    CollectInChildren(out, includeInactive);
  }
  // Room for `n` children, so that parenting copies under it in play does not grow its list.
  void ReserveChildren(std::size_t n) { children_.reserve(n); }
  // Itself first, then its parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->parent_)
      if (auto* t = go->GetComponent<T>()) return t;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Changes whenever a component is added or removed; no two objects ever share a value, so a
  // cache keyed on it cannot mistake a new object at a freed address for the old one.
  std::uint64_t componentsVersion() const { return componentsVersion_; }

  // Scene-wide queries over the loaded scenes (the persistent one included).
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    ForEachLoaded(includeInactive, [&](GameObject& go) {
      if (!found) found = go.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    ForEachLoaded(includeInactive, [&](GameObject& go) {
      for (auto* t : go.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  static GameObject* Find(std::string_view name);

  // Visits every object of the loaded scenes, parents before children, until `visit` says stop.
  template <class F>
  static void ForEachLoaded(bool includeInactive, F&& visit);
  template <class F>
  bool VisitHierarchy(bool includeInactive, F&& visit);

  // Hierarchy, used by Transform.
  GameObject* parentObject() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // The path from the scene root, "Root/Child/Grandchild".
  std::string Path() const;

  template <class T>
  static const TypeDescriptor& DescriptorOf();

  // Engine-internal building blocks of Instantiate and scene loading: they attach without
  // waking anything; the caller brings the activation up to date afterwards.
  void AttachDetached(std::unique_ptr<Component> component, const TypeDescriptor* descriptor) {
    AttachComponent(std::move(component), descriptor);
  }
  void AdoptChild(std::unique_ptr<GameObject> child);
  void SetActiveFlagOnly(bool active) { activeSelf_ = active; }
  void RefreshActivation() { UpdateActiveInHierarchy(); }
  void SetSceneRecursive(Scene* scene);

 private:
  friend class Transform;
  friend class Scene;
  static void NoteHierarchyChange();
  friend class Runtime;
  friend class Object;
  friend class SceneManager;
  friend class Component;
  friend class SceneSerializer;

  void AttachComponent(std::unique_ptr<Component> component, const TypeDescriptor* descriptor);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& child : children_) child->CollectInChildren(out, includeInactive);
  }
  void UpdateActiveInHierarchy();

  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::uint64_t componentsVersion_ = 0;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
};

// Component shortcuts need GameObject complete.
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

template <class F>
bool GameObject::VisitHierarchy(bool includeInactive, F&& visit) {
  if (!includeInactive && !activeInHierarchy_) return true;
  if (!visit(*this)) return false;
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (!children_[i]->VisitHierarchy(includeInactive, visit)) return false;
  return true;
}

}  // namespace engine

#include "engine/core/Scene.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

template <class F>
void GameObject::ForEachLoaded(bool includeInactive, F&& visit) {
  for (Scene* scene : Scene::LoadedScenes())
    for (std::size_t i = 0; i < scene->roots().size(); ++i)
      if (!scene->roots()[i]->VisitHierarchy(includeInactive, visit)) return;
}

template <class T>
T* PickFromGameObject(GameObject* go) {
  if constexpr (std::is_same_v<T, GameObject>) return go;
  else if constexpr (std::is_base_of_v<Component, T>) return go->GetComponent<T>();
  else return dynamic_cast<T*>(static_cast<Object*>(go));
}

template <class T>
const TypeDescriptor& GameObject::DescriptorOf() {
  return TypeRegistry::Of<T>();
}

template <class T>
T& Object::Instantiate(const T& component, Transform* parent) {
  GameObject& copy = Instantiate(component.gameObject(), parent, false);
  // The copy's component at the same position in its list.
  const auto& src = component.gameObject().components();
  for (std::size_t i = 0; i < src.size(); ++i)
    if (src[i].get() == &component) return static_cast<T&>(*copy.components()[i]);
  return *copy.GetComponent<T>();
}

}  // namespace engine
