#pragma once
// Reflected types by name: how scene files create components and data assets, and how
// Instantiate copies a component of any type.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

template <class T>
concept HasExecutionOrder = requires { T::ExecutionOrder; };

class MonoBehaviour;

// The frame loop's steps of a behaviour, as bits of TypeDescriptor::frameSteps.
enum FrameStep : std::uint8_t { kFixedUpdateStep = 1, kUpdateStep = 2, kLateUpdateStep = 4, kEveryFrameStep = 7 };

// Whether T only inherits MonoBehaviour's empty step: `&T::Update` is then a member of
// MonoBehaviour. A step T overrides, hides (not public) or overloads counts as its own.
template <class T>
concept InheritsFixedUpdate = requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (MonoBehaviour::*)()>; };
template <class T>
concept InheritsUpdate = requires { requires std::is_same_v<decltype(&T::Update), void (MonoBehaviour::*)()>; };
template <class T>
concept InheritsLateUpdate = requires { requires std::is_same_v<decltype(&T::LateUpdate), void (MonoBehaviour::*)()>; };

struct TypeDescriptor {
  std::string name;              // registered name, the type's name without namespaces
  std::type_index type = typeid(void);
  bool isComponent = false;
  int executionOrder = 0;        // lower first, for Awake and Start within a scene load
  // The frame loop's steps a behaviour of this type has of its own (FrameStep bits); the loop
  // calls no other.
  std::uint8_t frameSteps = kEveryFrameStep;
  const std::vector<FieldInfo>* fields = nullptr;
  const std::vector<MethodInfo>* methods = nullptr;
  std::function<std::unique_ptr<Object>()> create;  // default construction
  // The object as its own type: field accessors work on T*, and Object need not be T's first base.
  void* (*self)(Object*) = nullptr;
  const void* Self(const Object& obj) const { return self ? self(const_cast<Object*>(&obj)) : &obj; }
  void* Self(Object& obj) const { return self ? self(&obj) : &obj; }

  void ReadFields(const nlohmann::json& j, Object& obj, ReadContext& ctx) const;
  void WriteFields(nlohmann::json& j, const Object& obj, WriteContext& ctx) const;
  void CopyFields(Object& dst, const Object& src, RemapContext& ctx) const;
  const FieldInfo* FindField(std::string_view fieldName) const;
  // A scene-callable method by name taking `arg`; an int argument also finds a float overload.
  const MethodInfo* FindMethod(std::string_view methodName, CallArgKind arg) const;
};

class TypeRegistry {
 public:
  // The descriptor of T, made on first use (registered by type, not yet by name).
  template <class T>
  static const TypeDescriptor& Of() {
    static const TypeDescriptor* d = Make<T>();
    return *d;
  }
  // Makes T creatable by name from scene and asset files. Returns true, for static registrars.
  template <class T>
  static bool Register(std::string_view qualifiedName) {
    AddName(Of<T>(), StripNamespaces(qualifiedName));
    return true;
  }
  static const TypeDescriptor* Find(std::string_view name);
  static const TypeDescriptor* Find(std::type_index type);
  static std::vector<const TypeDescriptor*> All();

 private:
  template <class T>
  static const TypeDescriptor* Make() {
    auto d = std::make_unique<TypeDescriptor>();
    d->name = StripNamespaces(RawName(typeid(T)));
    d->type = typeid(T);
    d->isComponent = std::is_base_of_v<Component, T>;
    if constexpr (HasExecutionOrder<T>) d->executionOrder = T::ExecutionOrder;
    d->frameSteps = static_cast<std::uint8_t>((InheritsFixedUpdate<T> ? 0 : kFixedUpdateStep) |
                                              (InheritsUpdate<T> ? 0 : kUpdateStep) |
                                              (InheritsLateUpdate<T> ? 0 : kLateUpdateStep));
    d->fields = &FieldsOf<T>();
    d->methods = &MethodsOf<T>();
    if constexpr (std::is_base_of_v<Object, T>) d->self = [](Object* o) -> void* { return static_cast<T*>(o); };
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      d->create = [] { return std::unique_ptr<Object>(std::make_unique<T>()); };
    return Adopt(std::move(d));
  }
  static const TypeDescriptor* Adopt(std::unique_ptr<TypeDescriptor> d);
  static void AddName(const TypeDescriptor& d, std::string name);
  static std::string StripNamespaces(std::string_view name);
  static std::string RawName(const std::type_info& info);
};

}  // namespace engine

// Registers a type by name at start-up; put it in the type's .cpp file at namespace scope.
#define ENGINE_REGISTER_TYPE_CAT2(a, b) a##b
#define ENGINE_REGISTER_TYPE_CAT(a, b) ENGINE_REGISTER_TYPE_CAT2(a, b)
#define ENGINE_REGISTER_TYPE(T)                                                            \
  namespace {                                                                              \
  [[maybe_unused]] const bool ENGINE_REGISTER_TYPE_CAT(registered_type_, __LINE__) =       \
      ::engine::TypeRegistry::Register<T>(#T);                                             \
  }
