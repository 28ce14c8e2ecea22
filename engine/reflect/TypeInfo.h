#pragma once
// Field lists. Every serialised type declares its fields once, in order:
//   static void Reflect(engine::TypeInfo<T>& t) { t.Field("force", &T::force); }
// and the methods that scene files may call (button presses), with at most one int, float,
// bool or string argument:
//   t.Method("Restart", &T::Restart);
// Bases that carry fields write Reflect as a template over the TypeInfo, so that a derived
// type can call Base::Reflect(t) on its own TypeInfo.
// The list gives scene loading, Instantiate with reference remapping, FromJsonOverwrite,
// deep copies and the scene dump.
// A field that a remote configuration service may tune says so right after it, with the key
// the service sends it under and the values it may take:
//   t.Field("force", &T::force).Remote("Force", 0, 2000);
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/Codec.h"

namespace engine {

// What a tuned field's remote value may be. `ReadOnly`: the value is read and checked with the
// others of its object, but the object keeps its own.
enum class RemoteUse { Applied, ReadOnly };

struct RemoteTuning {
  std::string key;  // the remote service's name for the value
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  RemoteUse use = RemoteUse::Applied;
  // The type the remote value is read as, when it is not the field's own (an int field whose
  // value the service sends as a decimal number); void: the field's type.
  std::type_index form = typeid(void);
};

struct FieldInfo {
  std::string name;
  std::type_index type = typeid(void);
  // The field inside an object of the reflected type, for code that works by the field's type.
  std::function<void*(void* obj)> address;
  std::optional<RemoteTuning> remote;
  // Reads the field from JSON into the object; throws JsonError on a wrong shape.
  std::function<void(const nlohmann::json&, void* obj, ReadContext&)> read;
  std::function<void(nlohmann::json&, const void* obj, WriteContext&)> write;
  // dst.field = src.field, with references remapped.
  std::function<void(void* dst, const void* src, RemapContext&)> copy;
};

// The argument of a method called from a scene file.
enum class CallArgKind { None = 0, Int = 1, Float = 2, Bool = 3, String = 4 };

struct CallArg {
  CallArgKind kind = CallArgKind::None;
  int intValue = 0;
  float floatValue = 0.0f;
  bool boolValue = false;
  std::string stringValue;
};

struct MethodInfo {
  std::string name;
  CallArgKind arg = CallArgKind::None;
  // Calls the method on the object (a T*), with the argument of the method's kind.
  std::function<void(void* obj, const CallArg&)> invoke;
};

namespace detail {
template <class A>
constexpr CallArgKind ArgKindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return CallArgKind::Bool;
  else if constexpr (std::is_same_v<D, int>) return CallArgKind::Int;
  else if constexpr (std::is_same_v<D, float>) return CallArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string>) return CallArgKind::String;
  else static_assert(sizeof(A) == 0, "scene-callable methods take an int, float, bool or string");
}
template <class A>
decltype(auto) ArgValue(const CallArg& a) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return a.boolValue;
  else if constexpr (std::is_same_v<D, int>) return a.intValue;
  else if constexpr (std::is_same_v<D, float>) return a.floatValue;
  else return (a.stringValue);
}
}  // namespace detail

template <class T>
class TypeInfo {
 public:
  using Type = T;

  template <class C, class M>
  TypeInfo& Field(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "field of another type");
    FieldInfo f;
    f.name = name;
    f.type = typeid(M);
    f.address = [member](void* obj) -> void* { return &(static_cast<T*>(obj)->*member); };
    f.read = [member, name = std::string(name)](const nlohmann::json& j, void* obj, ReadContext& ctx) {
      ctx.path.push_back(name);
      Codec<M>::Read(j, static_cast<T*>(obj)->*member, ctx);
      ctx.path.pop_back();
    };
    f.write = [member](nlohmann::json& j, const void* obj, WriteContext& ctx) {
      Codec<M>::Write(j, static_cast<const T*>(obj)->*member, ctx);
    };
    f.copy = [member](void* dst, const void* src, RemapContext& ctx) {
      Codec<M>::Copy(static_cast<T*>(dst)->*member, static_cast<const T*>(src)->*member, ctx);
    };
    fields_.push_back(std::move(f));
    return *this;
  }

  // Marks the field declared last as remotely tuned: sent as `key`, taken only within [min, max]
  // (for a vector, each of its components).
  TypeInfo& Remote(const char* key, double min, double max, RemoteUse use = RemoteUse::Applied,
                   std::type_index form = typeid(void)) {
    fields_.back().remote = RemoteTuning{key, min, max, use, form};
    return *this;
  }
  // A remotely tuned switch or value without bounds.
  TypeInfo& Remote(const char* key) {
    fields_.back().remote = RemoteTuning{key};
    return *this;
  }

  template <class C, class R>
  TypeInfo& Method(const char* name, R (C::*method)()) {
    static_assert(std::is_base_of_v<C, T>, "method of another type");
    methods_.push_back({name, CallArgKind::None, [method](void* obj, const CallArg&) { (static_cast<T*>(obj)->*method)(); }});
    return *this;
  }
  template <class C, class R, class A>
  TypeInfo& Method(const char* name, R (C::*method)(A)) {
    static_assert(std::is_base_of_v<C, T>, "method of another type");
    methods_.push_back({name, detail::ArgKindOf<A>(), [method](void* obj, const CallArg& a) {
                          (static_cast<T*>(obj)->*method)(detail::ArgValue<A>(a));
                        }});
    return *this;
  }

  std::vector<FieldInfo>& fields() { return fields_; }
  std::vector<MethodInfo>& methods() { return methods_; }

 private:
  std::vector<FieldInfo> fields_;
  std::vector<MethodInfo> methods_;
};

template <class T>
concept Reflected = requires(TypeInfo<T>& t) { T::Reflect(t); };

// Field list of T, built once.
template <class T>
const std::vector<FieldInfo>& FieldsOf() {
  static const std::vector<FieldInfo> fields = [] {
    TypeInfo<T> info;
    if constexpr (Reflected<T>) T::Reflect(info);
    return std::move(info.fields());
  }();
  return fields;
}

// Scene-callable methods of T, built once.
template <class T>
const std::vector<MethodInfo>& MethodsOf() {
  static const std::vector<MethodInfo> methods = [] {
    TypeInfo<T> info;
    if constexpr (Reflected<T>) T::Reflect(info);
    return std::move(info.methods());
  }();
  return methods;
}

// Nested records (plain structs with a Reflect) are JSON objects of their fields.
template <Reflected T>
  requires(!std::is_base_of_v<Object, T>)
struct Codec<T> {
  static void Read(const nlohmann::json& j, T& v, ReadContext& ctx) {
    if (!j.is_object()) ctx.Fail("an object");
    for (auto& f : FieldsOf<T>()) {
      auto it = j.find(f.name);
      if (it != j.end()) f.read(*it, &v, ctx);
    }
  }
  static void Write(nlohmann::json& j, const T& v, WriteContext& ctx) {
    j = nlohmann::json::object();
    for (auto& f : FieldsOf<T>()) f.write(j[f.name], &v, ctx);
  }
  static void Copy(T& dst, const T& src, RemapContext& ctx) {
    for (auto& f : FieldsOf<T>()) f.copy(&dst, &src, ctx);
  }
};

// Reads / writes / copies every field of an object of type T.
template <class T>
void ReadFields(const nlohmann::json& j, T& obj, ReadContext& ctx) {
  for (auto& f : FieldsOf<T>()) {
    auto it = j.find(f.name);
    if (it != j.end()) f.read(*it, &obj, ctx);
  }
}

}  // namespace engine
