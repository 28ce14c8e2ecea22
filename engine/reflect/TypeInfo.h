#pragma once
// Field lists. Every serialised type declares its fields once, in order:
//   static void Reflect(engine::TypeInfo<T>& t) { t.Field("force", &T::force); }
// Bases that carry fields write Reflect as a template over the TypeInfo, so that a derived
// type can call Base::Reflect(t) on its own TypeInfo.
// The list gives scene loading, Instantiate with reference remapping, FromJsonOverwrite,
// deep copies and the scene dump.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/Codec.h"

namespace engine {

struct FieldInfo {
  std::string name;
  // Reads the field from JSON into the object; throws JsonError on a wrong shape.
  std::function<void(const nlohmann::json&, void* obj, ReadContext&)> read;
  std::function<void(nlohmann::json&, const void* obj, WriteContext&)> write;
  // dst.field = src.field, with references remapped.
  std::function<void(void* dst, const void* src, RemapContext&)> copy;
};

template <class T>
class TypeInfo {
 public:
  using Type = T;

  template <class C, class M>
  TypeInfo& Field(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "field of another type");
    FieldInfo f;
    f.name = name;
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

  std::vector<FieldInfo>& fields() { return fields_; }

 private:
  std::vector<FieldInfo> fields_;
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
