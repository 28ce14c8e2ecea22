/*
 * Extends std::map with two lists that stand for its entries in JSON, and gives the engine a Codec
 * that uses them. Writing fills the lists from the map; reading fills them from JSON and rebuilds
 * the map. In between, the lists do not follow changes to the map.
 */
#pragma once
// A map that the engine's serialiser can store: it goes to and comes back from two parallel
// lists, keys[i] belonging to values[i].
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/Codec.h"
#include "engine/reflect/JsonError.h"

namespace Tavo::Helper {

// std::map has no virtual destructor, so do not delete one of these through a pointer to the map.
template <class TKey, class TValue>
class SerializableDictionary : public std::map<TKey, TValue> {
 public:
  using std::map<TKey, TValue>::map;

  // The lists come out in key order: entries 2:b and 1:a give keys [1, 2] and values [a, b].
  void OnBeforeSerialize() {
    keys.clear();
    values.clear();
    for (const auto& [key, value] : *this) {
      keys.push_back(key);
      values.push_back(value);
    }
  }

  // Throws engine::JsonError when the lists differ in length; the map is left empty then.
  void OnAfterDeserialize() {
    this->clear();
    if (keys.size() != values.size())
      throw engine::JsonError("there are " + std::to_string(keys.size()) + " keys and " +
                              std::to_string(values.size()) +
                              " values after deserialization. Make sure that both key and value types are "
                              "serializable.");
    // A repeated key keeps its last value: keys [1, 1] with values [a, b] leave the one entry 1:b.
    for (std::size_t i = 0; i < keys.size(); ++i) this->insert_or_assign(keys[i], values[i]);
  }

  std::vector<TKey> keys;
  std::vector<TValue> values;
};

}  // namespace Tavo::Helper

namespace engine {

template <class TKey, class TValue>
struct Codec<Tavo::Helper::SerializableDictionary<TKey, TValue>> {
  using Dict = Tavo::Helper::SerializableDictionary<TKey, TValue>;
  // A missing list counts as empty, so an empty object gives an empty map. Everything is read into
  // a local first, so mismatched lists throw before `v` is touched.
  static void Read(const nlohmann::json& j, Dict& v, ReadContext& ctx) {
    if (!j.is_object()) ctx.Fail("an object");
    Dict read;
    if (auto it = j.find("keys"); it != j.end()) Codec<std::vector<TKey>>::Read(*it, read.keys, ctx);
    if (auto it = j.find("values"); it != j.end()) Codec<std::vector<TValue>>::Read(*it, read.values, ctx);
    read.OnAfterDeserialize();
    v = std::move(read);
  }
  static void Write(nlohmann::json& j, const Dict& v, WriteContext& ctx) {
    // OnBeforeSerialize changes the lists and `v` is const, hence the copy.
    Dict copy = v;
    copy.OnBeforeSerialize();
    j = nlohmann::json::object();
    Codec<std::vector<TKey>>::Write(j["keys"], copy.keys, ctx);
    Codec<std::vector<TValue>>::Write(j["values"], copy.values, ctx);
  }
  static void Copy(Dict& d, const Dict& s, RemapContext&) { d = s; }
};

}  // namespace engine
