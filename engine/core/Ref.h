#pragma once
// Ref<T>: the one way to hold another scene object. A generational handle: it reads as null
// as soon as the object it names has been destroyed, so `if (ref)` is the "still exists" test.
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(const Object* obj) : handle_(obj ? obj->handle() : ObjectHandle{}) {}
  ObjectHandle handle() const { return handle_; }
  Object* object() const { return handle_.index ? Object::Resolve(handle_) : nullptr; }
  void Reset() { handle_ = {}; }
  void SetObject(const Object* obj) { handle_ = obj ? obj->handle() : ObjectHandle{}; }
  // True when the ref was set at some point, even if its object has gone since.
  bool WasAssigned() const { return handle_.index != 0; }

 protected:
  ObjectHandle handle_;
};

template <class T>
class Ref : public RefBase {
 public:
  using element_type = T;
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* obj) : RefBase(obj) {}
  Ref(T& obj) : RefBase(&obj) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : RefBase(static_cast<T*>(other.get())) {}

  T* get() const { return static_cast<T*>(object()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }

  Ref& operator=(T* obj) {
    SetObject(obj);
    return *this;
  }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
};

// A checked downcast of a ref (the usual engine's `as`).
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
  return Ref<To>(dynamic_cast<To*>(from.get()));
}

}  // namespace engine
