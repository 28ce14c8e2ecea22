#include "engine/core/GameObject.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
std::uint64_t NextComponentsVersion() {
  // The counter is shared by all objects, not kept per object, which is what makes values unique
  // across them; the first one is 1.
  static std::uint64_t next = 0;
  return ++next;
}
}  // namespace

GameObject::GameObject(std::string name) : Object(std::move(name)) {
  auto t = std::make_unique<Transform>();
  t->gameObject_ = this;
  t->descriptor_ = &TypeRegistry::Of<Transform>();
  t->SetName(this->name());
  transform_ = t.get();
  // The transform goes in directly, without AttachComponent, and is the first entry. The
  // destructor relies on this when it pops components down to one, and DestroyImmediate refuses to
  // remove it.
  components_.push_back(std::move(t));
  componentsVersion_ = NextComponentsVersion();
}

GameObject::~GameObject() {
  // Children first, then components, the transform last.
  children_.clear();
  while (components_.size() > 1) components_.pop_back();
  components_.clear();
}

GameObject& GameObject::Create(std::string name, Scene* scene) {
  auto owned = std::make_unique<GameObject>(std::move(name));
  GameObject& go = *owned;
  Scene* target = scene ? scene : &Runtime::Current().activeScene();
  target->AddRoot(std::move(owned));
  go.SetSceneRecursive(target);
  // Only the transform exists at this point; components added later to the active object are
  // activated one at a time in AttachComponent.
  go.UpdateActiveInHierarchy();
  return go;
}

GameObject& GameObject::Create(std::string name, Transform& parent) {
  auto owned = std::make_unique<GameObject>(std::move(name));
  GameObject& go = *owned;
  GameObject& p = parent.gameObject();
  go.parent_ = &p;
  NoteHierarchyChange();
  p.children_.push_back(std::move(owned));
  go.SetSceneRecursive(p.scene_);
  go.transform_->MarkDirty();
  go.UpdateActiveInHierarchy();
  return go;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
  GameObject& c = *child;
  c.parent_ = this;
  NoteHierarchyChange();
  children_.push_back(std::move(child));
  c.SetSceneRecursive(scene_);
  c.transform_->MarkDirty();
}

namespace {
std::atomic<std::uint64_t> gLayersVersion{1};
std::atomic<std::uint64_t> gHierarchyVersion{1};
}  // namespace

std::uint64_t GameObject::HierarchyVersion() { return gHierarchyVersion.load(std::memory_order_relaxed); }
void GameObject::NoteHierarchyChange() { gHierarchyVersion.fetch_add(1, std::memory_order_relaxed); }

void GameObject::SetLayer(int layer) {
  layer = std::clamp(layer, 0, 31);
  if (layer == layer_) return;
  layer_ = layer;
  gLayersVersion.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t GameObject::LayersVersion() { return gLayersVersion.load(std::memory_order_relaxed); }

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->SetSceneRecursive(scene);
}

namespace {

// Stands in for the parent of a root object: without a loaded scene and a current runtime, a root
// stays inactive whatever its own flag says.
bool SceneRuns(const Scene* scene) { return scene && scene->isLoaded() && Runtime::CurrentOrNull(); }

// Lists parents before children, since the flag pass reads the parent's new value. When
// activating, a child switched off by its own flag is left out with its whole subtree; when
// deactivating, every descendant is taken.
void CollectActivation(GameObject& go, bool active, std::vector<ObjectHandle>& out) {
  out.push_back(go.handle());
  for (auto& child : go.children())
    if (!active || child->activeSelf()) CollectActivation(*child, active, out);
}

// The objects an activation walks, in a list lent out for the call and taken back after it,
// so that switching objects on and off in play allocates nothing. Callbacks switch further
// objects while a list is out; each call has its own.
class ActivationList {
 public:
  ActivationList() {
    if (Spare* spare = Lists(); spare && !spare->lists.empty()) {
      list_ = std::move(spare->lists.back());
      spare->lists.pop_back();
    }
  }
  ~ActivationList() {
    list_.clear();
    if (Spare* spare = Lists()) spare->lists.push_back(std::move(list_));
  }
  ActivationList(const ActivationList&) = delete;
  ActivationList& operator=(const ActivationList&) = delete;
  std::vector<ObjectHandle>& operator*() { return list_; }

 private:
  struct Spare {
    std::vector<std::vector<ObjectHandle>> lists;
    ~Spare() { gone = true; }
    static inline thread_local bool gone = false;  // objects switched off in the thread's exit
  };
  static Spare* Lists() {
    if (Spare::gone) return nullptr;
    thread_local Spare spare;
    return &spare;
  }
  std::vector<ObjectHandle> list_;
};

}  // namespace

// Brings activeInHierarchy in line with activeSelf and the parent, running OnEnable/Awake or
// OnDisable for the objects whose state changed.
void GameObject::UpdateActiveInHierarchy() {
  bool shouldBe = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : SceneRuns(scene_));
  if (shouldBe == activeInHierarchy_) return;
  auto* rt = Runtime::CurrentOrNull();
  ActivationList lent;
  std::vector<ObjectHandle>& objects = *lent;
  CollectActivation(*this, shouldBe, objects);
  // Set the flags of the whole subtree first, so callbacks see a consistent hierarchy.
  for (auto h : objects)
    if (auto* go = static_cast<GameObject*>(Object::Resolve(h)))
      go->activeInHierarchy_ = shouldBe && go->activeSelf_ && (go == this || go->parent_->activeInHierarchy_);
  if (!rt) return;
  for (auto h : objects) {
    for (std::size_t i = 0;; ++i) {
      auto* go = static_cast<GameObject*>(Object::Resolve(h));
      if (!go || go->destroying_ || i >= go->components_.size()) break;
      if (go->activeInHierarchy_ != shouldBe) break;
      Component& c = *go->components_[i];
      if (shouldBe) rt->OnActivated(c);
      else rt->OnDeactivated(c);
    }
    if (!shouldBe)
      if (auto* go = static_cast<GameObject*>(Object::Resolve(h)))
        for (auto& c : go->components_)
          if (auto* mb = dynamic_cast<MonoBehaviour*>(c.get())) mb->StopAllCoroutines();
  }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy();
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, const TypeDescriptor* descriptor) {
  Component& c = *component;
  c.gameObject_ = this;
  c.descriptor_ = descriptor;
  c.SetName(name());
  components_.push_back(std::move(component));
  componentsVersion_ = NextComponentsVersion();
  auto* rt = Runtime::CurrentOrNull();
  if (rt && dynamic_cast<MonoBehaviour*>(&c)) {
    c.countedAsBehaviour_ = true;
    rt->NoteBehaviourMade(descriptor ? descriptor->executionOrder : 0);
  }
  if (activeInHierarchy_ && rt) rt->OnActivated(c);
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const TypeDescriptor* d = TypeRegistry::Find(typeName);
  // An unknown name, a type that is not a component and a type without a factory all give null.
  if (!d || !d->isComponent || !d->create) return nullptr;
  std::unique_ptr<Object> obj = d->create();
  // The factory returns an Object; the isComponent check above is what makes this static_cast
  // valid.
  std::unique_ptr<Component> c(static_cast<Component*>(obj.release()));
  Component* raw = c.get();
  AttachComponent(std::move(c), d);
  return raw;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  // Returning false from the visitor ends the walk, so the first active match wins, with parents
  // visited before their children.
  ForEachLoaded(false, [&](GameObject& go) {
    if (go.tag_ == tag) found = &go;
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  ForEachLoaded(false, [&](GameObject& go) {
    if (go.tag_ == tag) out.push_back(&go);
    return true;
  });
  return out;
}

GameObject* GameObject::Find(std::string_view name) {
  // A slash makes the name a path, tried in each loaded scene in turn; an inactive match does not
  // end the search, so a later scene can still supply an active one.
  if (name.find('/') != std::string_view::npos) {
    for (Scene* s : Scene::LoadedScenes())
      if (auto* go = s->Find(name); go && go->activeInHierarchy()) return go;
    return nullptr;
  }
  GameObject* found = nullptr;
  ForEachLoaded(false, [&](GameObject& go) {
    if (go.name() == name) found = &go;
    return found == nullptr;
  });
  return found;
}

std::string GameObject::Path() const {
  std::string path = name();
  // Grows from the front while climbing: "Grandchild", then "Child/Grandchild", then
  // "Root/Child/Grandchild".
  for (const GameObject* p = parent_; p; p = p->parent_) path = p->name() + "/" + path;
  return path;
}

// --- destruction and copies -------------------------------------------------------------

namespace {

// An object's own components hear OnDestroy before those of its children, and only where Awake was
// called, so an object that was never activated goes without it.
void CallOnDestroy(GameObject& go) {
  for (std::size_t i = 0; i < go.components().size(); ++i) {
    Component& c = *go.components()[i];
    if (c.awakeCalled()) c.OnDestroy();
  }
  for (std::size_t i = 0; i < go.children().size(); ++i) CallOnDestroy(*go.children()[i]);
}

// Only gathers the handles of the subtree; DestroyImmediate sets the flags from them.
void MarkDestroying(GameObject& go, std::vector<ObjectHandle>& all) {
  all.push_back(go.handle());
  for (auto& c : go.children()) MarkDestroying(*c, all);
}

}  // namespace

void Object::DestroyImmediate(Object* obj) {
  if (!obj) return;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    if (go->destroying_) return;
    ObjectHandle self = go->handle();
    // Leave the hierarchy's active life first (OnDisable), then OnDestroy, then free.
    if (go->activeInHierarchy_) {
      go->activeSelf_ = false;
      go->UpdateActiveInHierarchy();
      // OnDisable may have freed the object or already begun its destruction, so the old pointer
      // cannot be used until the handle resolves.
      go = static_cast<GameObject*>(Object::Resolve(self));
      if (!go || go->destroying_) return;
    }
    std::vector<ObjectHandle> all;
    MarkDestroying(*go, all);
    // The whole subtree is flagged before the first OnDestroy. A callback that destroys one of
    // these objects again then returns at once, instead of freeing something CallOnDestroy is
    // still walking.
    for (auto h : all)
      if (auto* g = static_cast<GameObject*>(Object::Resolve(h))) g->destroying_ = true;
    CallOnDestroy(*go);
    go = static_cast<GameObject*>(Object::Resolve(self));
    if (!go) return;
    // Takes over ownership so that the object leaves its owner's list first and is freed when this
    // goes out of scope at the return.
    std::unique_ptr<GameObject> owned;
    if (go->parent_) {
      auto& siblings = go->parent_->children_;
      auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == go; });
      if (it != siblings.end()) {
        owned = std::move(*it);
        siblings.erase(it);
      }
    } else if (go->scene_) {
      owned = go->scene_->RemoveRoot(go);
    }
    // An object owned by nobody (a template being built) is freed by its owner.
    return;
  }
  if (auto* c = dynamic_cast<Component*>(obj)) {
    if (dynamic_cast<Transform*>(c)) {
      Log::Warning("Destroying the transform of '" + c->gameObject().name() + "' is not possible; destroy the object instead");
      return;
    }
    if (c->destroyCalled_) return;
    // Set before the callbacks, so a component that destroys itself again in OnDisable or
    // OnDestroy returns above.
    c->destroyCalled_ = true;
    auto* rt = Runtime::CurrentOrNull();
    // OnDisable is owed only after OnEnable, which enabledState_ records.
    if (rt && c->enabledState_) rt->OnDeactivated(*c);
    if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) mb->StopAllCoroutines();
    if (c->awakeCalled_) c->OnDestroy();
    GameObject& go = c->gameObject();
    auto it = std::find_if(go.components_.begin(), go.components_.end(), [&](auto& p) { return p.get() == c; });
    if (it != go.components_.end()) {
      // The erase frees the component, so obj and c dangle from here on; go stays valid for the
      // version change.
      go.components_.erase(it);
      go.componentsVersion_ = NextComponentsVersion();
    }
    return;
  }
  // Assets and other objects are owned by whoever made them; nothing to do here.
}

}  // namespace engine
