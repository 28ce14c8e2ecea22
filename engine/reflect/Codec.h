#pragma once
// How each field kind reads from JSON, writes to JSON and copies with reference remapping.
// JSON forms: numbers, booleans and strings as themselves, enums as ints, vectors as
// {"x","y","z"}, colours as {"r","g","b","a"}, lists as arrays, records as objects,
// object references as their path in the scene ("Root/Child"), assets as their key.
#include <cmath>
#include <concepts>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/reflect/JsonError.h"

namespace engine {

// "[i]", the step of an error path into an array. Built by appending: gcc 12 takes the
// literal-plus-string form for an overlapping copy and warns (-Wrestrict).
inline std::string IndexStep(std::size_t i) {
  std::string step = "[";
  step += std::to_string(i);
  step += ']';
  return step;
}

struct ReadContext {
  std::vector<std::string> path;  // where in the document, for error messages
  // Finds an object by path; set by scene and template loading. Without it, references are
  // looked up in the loaded scenes when read.
  std::function<GameObject*(const std::string&)> findObject;
  // References resolved after every object of a file exists.
  std::vector<std::function<void()>> deferred;
  bool deferReferences = false;

  [[noreturn]] void Fail(const std::string& expected) const;
  std::string Where() const;
};

struct WriteContext {
  // Writes a reference; by default the object's path in its scene.
  std::function<nlohmann::json(const Object*)> refToJson;
};

struct RemapContext {
  std::unordered_map<const Object*, Object*> map;  // original -> copy
  Object* Remap(Object* original) const {
    auto it = map.find(original);
    return it == map.end() ? original : it->second;
  }
};

// The path form of a reference, and its lookup; both in Codec.cpp.
nlohmann::json RefToJson(const Object* obj, WriteContext& ctx);
GameObject* FindObjectForRef(const std::string& path, ReadContext& ctx);
// Picks the referenced object of type T from a GameObject (the object itself, its transform,
// or its first component of type T). Defined with GameObject.
template <class T>
T* PickFromGameObject(GameObject* go);

template <class T, class Enable = void>
struct Codec;

// Numbers are read only into a field that can hold them: a value beyond the field's range is
// an error naming the field, never a wrapped value or an out-of-range cast.
template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const nlohmann::json& j, T& v, ReadContext& ctx) {
    using L = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
      const auto u = j.get<unsigned long long>();
      if (u > static_cast<unsigned long long>(L::max())) FailRange(ctx);
      v = static_cast<T>(u);
    } else if (j.is_number_integer()) {
      const auto i = j.get<long long>();
      if (i < static_cast<long long>(L::min()) || (i > 0 && static_cast<unsigned long long>(i) > static_cast<unsigned long long>(L::max())))
        FailRange(ctx);
      v = static_cast<T>(i);
    } else if (j.is_number_float()) {
      // 2.0 reads as 2 (older files wrote whole numbers as decimals). The bounds are powers of
      // two, exact in a double, so the check itself never rounds.
      const double d = j.get<double>();
      if (!std::isfinite(d) || std::trunc(d) != d) ctx.Fail("an integer");
      const double top = std::ldexp(1.0, L::digits);
      if (!(d < top && d >= (L::is_signed ? -top : 0.0))) FailRange(ctx);
      v = static_cast<T>(d);
    } else {
      ctx.Fail("an integer");
    }
  }
  static void Write(nlohmann::json& j, const T& v, WriteContext&) { j = v; }
  static void Copy(T& d, const T& s, RemapContext&) { d = s; }

 private:
  [[noreturn]] static void FailRange(const ReadContext& ctx) {
    using L = std::numeric_limits<T>;
    ctx.Fail("an integer from " + std::to_string(+L::min()) + " to " + std::to_string(+L::max()));
  }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(const nlohmann::json& j, T& v, ReadContext& ctx) {
    if (!j.is_number()) ctx.Fail("a number");
    const double d = j.get<double>();
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max())))
      ctx.Fail(std::is_same_v<T, float> ? "a number from -3.4e38 to 3.4e38" : "a finite number");
    v = static_cast<T>(d);
  }
  static void Write(nlohmann::json& j, const T& v, WriteContext&) {
    if (std::isfinite(v)) j = v;
    else j = v > 0 ? 3.0e38 : (v < 0 ? -3.0e38 : 0.0);  // JSON has no infinities
  }
  static void Copy(T& d, const T& s, RemapContext&) { d = s; }
};

template <>
struct Codec<bool> {
  static void Read(const nlohmann::json& j, bool& v, ReadContext& ctx) {
    if (j.is_boolean()) v = j.get<bool>();
    else if (j.is_number_integer()) v = j.get<long long>() != 0;
    else ctx.Fail("a boolean");
  }
  static void Write(nlohmann::json& j, const bool& v, WriteContext&) { j = v; }
  static void Copy(bool& d, const bool& s, RemapContext&) { d = s; }
};

// An enum whose namespace declares `bool EnumFromName(std::string_view, E&)` (ENGINE_NAMED_ENUM
// does) is read by its members' names as well as by number; numbers are written, as they
// always were.
template <class T>
concept NamedEnumType = requires(std::string_view text, T& out) {
  { EnumFromName(text, out) } -> std::same_as<bool>;
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
  using U = std::underlying_type_t<T>;
  static void Read(const nlohmann::json& j, T& v, ReadContext& ctx) {
    if constexpr (NamedEnumType<T>) {
      if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        if (!EnumFromName(std::string_view(text), v)) ctx.Fail("a member's name or number (not \"" + text + "\")");
        return;
      }
    }
    U u{};
    Codec<U>::Read(j, u, ctx);
    v = static_cast<T>(u);
  }
  static void Write(nlohmann::json& j, const T& v, WriteContext&) { j = static_cast<long long>(v); }
  static void Copy(T& d, const T& s, RemapContext&) { d = s; }
};

template <>
struct Codec<std::string> {
  static void Read(const nlohmann::json& j, std::string& v, ReadContext& ctx) {
    if (!j.is_string()) ctx.Fail("a string");
    v = j.get<std::string>();
  }
  static void Write(nlohmann::json& j, const std::string& v, WriteContext&) { j = v; }
  static void Copy(std::string& d, const std::string& s, RemapContext&) { d = s; }
};

// Aggregates of named floats: missing members keep their value.
#define ENGINE_FLOATS_CODEC(Type, N, ...)                                                       \
  template <>                                                                                   \
  struct Codec<Type> {                                                                          \
    static constexpr const char* names[N] = {__VA_ARGS__};                                      \
    static void Read(const nlohmann::json& j, Type& v, ReadContext& ctx);                       \
    static void Write(nlohmann::json& j, const Type& v, WriteContext& ctx);                     \
    static void Copy(Type& d, const Type& s, RemapContext&) { d = s; }                          \
  };
ENGINE_FLOATS_CODEC(Vector2, 2, "x", "y")
ENGINE_FLOATS_CODEC(Vector3, 3, "x", "y", "z")
ENGINE_FLOATS_CODEC(Vector4, 4, "x", "y", "z", "w")
ENGINE_FLOATS_CODEC(Quaternion, 4, "x", "y", "z", "w")
ENGINE_FLOATS_CODEC(Color, 4, "r", "g", "b", "a")
#undef ENGINE_FLOATS_CODEC

// Lists are replaced whole: the array's elements are read into fresh values.
template <class T>
struct Codec<std::vector<T>> {
  static void Read(const nlohmann::json& j, std::vector<T>& v, ReadContext& ctx) {
    if (!j.is_array()) ctx.Fail("an array");
    std::vector<T> out(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      ctx.path.push_back(IndexStep(i));
      Codec<T>::Read(j[i], out[i], ctx);
      ctx.path.pop_back();
    }
    // Moving keeps the elements' addresses, which deferred references point at.
    v = std::move(out);
  }
  static void Write(nlohmann::json& j, const std::vector<T>& v, WriteContext& ctx) {
    j = nlohmann::json::array();
    for (auto& e : v) {
      nlohmann::json item;
      Codec<T>::Write(item, e, ctx);
      j.push_back(std::move(item));
    }
  }
  static void Copy(std::vector<T>& d, const std::vector<T>& s, RemapContext& ctx) {
    d.resize(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) Codec<T>::Copy(d[i], s[i], ctx);
  }
};

template <class T>
struct Codec<Ref<T>> {
  static void Read(const nlohmann::json& j, Ref<T>& v, ReadContext& ctx) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    if (!j.is_string()) ctx.Fail("an object path or null");
    std::string path = j.get<std::string>();
    if (path.empty()) {
      v = nullptr;
      return;
    }
    if (ctx.deferReferences) {
      // The Ref lives in an object that is already in place; resolve once all exist.
      Ref<T>* target = &v;
      ReadContext* c = &ctx;
      ctx.deferred.push_back([target, path, c]() {
        GameObject* go = FindObjectForRef(path, *c);
        *target = go ? PickFromGameObject<T>(go) : nullptr;
      });
    } else {
      GameObject* go = FindObjectForRef(path, ctx);
      v = go ? PickFromGameObject<T>(go) : nullptr;
    }
  }
  static void Write(nlohmann::json& j, const Ref<T>& v, WriteContext& ctx) { j = RefToJson(v.object(), ctx); }
  static void Copy(Ref<T>& d, const Ref<T>& s, RemapContext& ctx) {
    Object* o = ctx.Remap(s.object());
    d = dynamic_cast<T*>(o);
  }
};

}  // namespace engine
