#pragma once
// Reads and writes reflected objects as JSON text. FromJsonOverwrite keeps fields whose keys
// are missing, ignores unknown keys, and changes nothing when the text does not parse or does
// not fit the object's shape (it throws JsonError then).
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/reflect/JsonError.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

class JsonUtility {
 public:
  // Deepest nesting of objects and arrays a text may have.
  static constexpr int kMaxDepth = 1000;

  // Parses text; every error (syntax, a number no double can hold, nesting deeper than
  // kMaxDepth) is a JsonError that starts with `what` and names the byte offset.
  static nlohmann::json Parse(std::string_view text, std::string_view what = "JSON text");
  // The whole of a regular file; a JsonError naming the path when it is missing, unreadable,
  // or not a plain file (a directory or a pipe would read as empty or block).
  static std::string ReadTextFile(const std::string& path);

  template <class T>
  static void FromJsonOverwrite(std::string_view text, T& obj) {
    nlohmann::json j = Parse(text);
    Overwrite(j, obj);
  }

  template <class T>
  static void Overwrite(const nlohmann::json& j, T& obj) {
    ReadContext ctx;
    if constexpr (std::is_base_of_v<Object, T>) {
      const TypeDescriptor* d = TypeRegistry::Find(typeid(obj));
      if (!d) d = &TypeRegistry::Of<T>();
      if (!d->create) {
        // No scratch copy possible: validate by reading into the object only if it fits.
        d->ReadFields(j, obj, ctx);
        return;
      }
      std::unique_ptr<Object> scratch = d->create();
      RemapContext same;
      d->CopyFields(*scratch, obj, same);
      d->ReadFields(j, *scratch, ctx);  // throws before obj is touched
      d->CopyFields(obj, *scratch, same);
      obj.OnFieldsChanged();
    } else {
      T scratch = obj;
      Codec<T>::Read(j, scratch, ctx);
      obj = std::move(scratch);
    }
  }

  template <class T>
  static T FromJson(std::string_view text) {
    T value{};
    FromJsonOverwrite(text, value);
    return value;
  }

  template <class T>
  static std::string ToJson(const T& obj, bool pretty = false) {
    nlohmann::json j;
    WriteContext ctx;
    if constexpr (std::is_base_of_v<Object, T>) {
      const TypeDescriptor* d = TypeRegistry::Find(typeid(obj));
      if (!d) d = &TypeRegistry::Of<T>();
      d->WriteFields(j, obj, ctx);
    } else {
      Codec<T>::Write(j, obj, ctx);
    }
    return j.dump(pretty ? 2 : -1);
  }
};

}  // namespace engine
