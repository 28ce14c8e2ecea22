#pragma once
// Components live on a GameObject, which owns them. The lifecycle hooks are here so that engine
// components (bodies, colliders, renderers) register with their systems the same way game
// behaviours do.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

struct TypeDescriptor;
class Collider;
class Collision;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  // Shortcuts to the owning object's component queries.
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // The reflected type this component was created as.
  const TypeDescriptor& descriptor() const { return *descriptor_; }

  // Whether the component takes part in its object's life: object active in the hierarchy
  // and, for behaviours, enabled.
  bool IsActiveAndEnabled() const;
  virtual bool IsEnabledSelf() const { return true; }

  // Lifecycle, called by the runtime.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Run-time state a component chooses to show in scene dumps, keyed by field name.
  virtual void DumpState(nlohmann::json& out) const;
  // Called once when its scene has been built, switched on or not: where a component makes
  // what it would otherwise make the first time it is switched on in the middle of play.
  virtual void PrepareForPlay() {}

  // The lifecycle flags, read by the runtime and tests.
  bool awakeCalled() const { return awakeCalled_; }
  bool started() const { return started_; }
  bool enabledCallbackState() const { return enabledState_; }

 protected:
  virtual bool ReceivesUpdates() const { return false; }

 private:
  friend class GameObject;
  friend class Runtime;
  friend class Object;
  friend class Behaviour;
  friend struct TypeDescriptor;
  GameObject* gameObject_ = nullptr;
  const TypeDescriptor* descriptor_ = nullptr;
  bool awakeCalled_ = false;
  bool started_ = false;
  bool enabledState_ = false;    // OnEnable called and OnDisable not yet
  bool startQueued_ = false;
  bool destroyCalled_ = false;
  bool countedAsBehaviour_ = false;  // has room in the runtime's update lists
  int updateSlot_ = -1;          // index in the runtime's update list
};

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return IsActiveAndEnabled(); }
  bool IsEnabledSelf() const override { return enabled_; }

  template <class T>
  static void Reflect(T&) {}

 private:
  friend struct TypeDescriptor;
  friend class SceneSerializer;
  friend class Object;
  void SetEnabledFlagOnly(bool enabled) { enabled_ = enabled; }
  bool enabled_ = true;
};

}  // namespace engine
