#pragma once
// Base of everything a scene or the asset registry holds. Every object owns a slot in one
// process-wide table; `Ref<T>` keeps (slot, generation) and reads null once the object is gone.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;
class Component;
struct Vector3;
struct Quaternion;

struct ObjectHandle {
  std::uint32_t index = 0;  // 0 is the null slot
  std::uint32_t generation = 0;
  bool operator==(const ObjectHandle&) const = default;
};

class Object {
 public:
  Object();
  explicit Object(std::string name);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int GetInstanceID() const { return instanceId_; }
  ObjectHandle handle() const { return handle_; }

  // True from Destroy() on (the object itself goes at the end of the frame).
  bool IsPendingDestroy() const { return pendingDestroy_; }

  // Destroy at the end of the frame (after `delay` seconds of game time when given).
  static void Destroy(Object* obj, float delay = 0.0f);
  static void Destroy(Object& obj, float delay = 0.0f) { Destroy(&obj, delay); }
  // Destroy at once: OnDisable, OnDestroy, then the object and its children are gone.
  static void DestroyImmediate(Object* obj);
  static void DestroyImmediate(Object& obj) { DestroyImmediate(&obj); }
  // Moves the root of `obj` into the persistent scene, which scene loads never clear.
  static void DontDestroyOnLoad(Object* obj);
  static void DontDestroyOnLoad(Object& obj) { DontDestroyOnLoad(&obj); }

  // Copies a template (GameObject or component's object) through reflection; references
  // inside the copied hierarchy are pointed at the copies.
  static GameObject& Instantiate(const GameObject& original);
  static GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays = false);
  static GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                 Transform* parent = nullptr);
  template <class T>
  static T& Instantiate(const T& component, Transform* parent = nullptr);
  // A copy that belongs to no scene and has not woken (scene loading, pools of templates).
  static std::unique_ptr<GameObject> CloneDetached(const GameObject& original);

  // Called after fields were set from scene or asset data, copied by Instantiate or
  // overwritten from JSON, so an object can rebuild what it derives from them.
  virtual void OnFieldsChanged() {}

  // Looks an object up by its handle; null once it is gone. Used by Ref<T>.
  static Object* Resolve(ObjectHandle handle);
  static std::size_t LiveObjectCount();

 protected:
  friend class Runtime;
  friend class GameObject;
  bool pendingDestroy_ = false;

 private:
  std::string name_;
  int instanceId_ = 0;
  ObjectHandle handle_;
};

}  // namespace engine
