#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "helper/StringHelper.h"

namespace Tavo::Helper {

class CodeHelper {
 public:
  CodeHelper() = delete;

  // The numbers from `startNumber` to `endNumber` - 1, each once, in random order.
  static std::vector<int> GenerateRandomList(int startNumber, int endNumber);
  // `total` numbers drawn without repetition from `numberList`, which loses them. Throws
  // std::out_of_range when `total` is more than the list holds.
  static std::vector<int> GenerateRandomList(std::vector<int>& numberList, int total);

  // The entry at `index`, or the first one when `index` is outside; nothing for an empty list.
  template <class T>
  static std::optional<T> GetObjectFromList(int index, const std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    if (index >= 0 && static_cast<std::size_t>(index) < list.size()) return list[static_cast<std::size_t>(index)];
    return list.front();
  }

  template <class TKey>
  static void AddToDictionary(std::map<TKey, int>& dictionary, const TKey& addT, int value) {
    auto it = dictionary.find(addT);
    if (it != dictionary.end()) {
      it->second += value;
    } else {
      dictionary.emplace(addT, value);
    }
  }

  // A present key takes `value` only if `condition` holds for what it stores.
  template <class TKey>
  static void ReplaceInDictionary(std::map<TKey, int>& dictionary, const TKey& addT, int value,
                                  const std::function<bool(int)>& condition) {
    auto it = dictionary.find(addT);
    if (it == dictionary.end()) {
      dictionary.emplace(addT, value);
    } else if (condition && condition(it->second)) {
      it->second = value;
    }
  }

  template <class TKey, class TValue>
  static bool CompareDictionaries(const std::map<TKey, TValue>* dict1, const std::map<TKey, TValue>* dict2) {
    if (dict1 == dict2) return true;
    if (!dict1 || !dict2 || dict1->size() != dict2->size()) return false;
    for (const auto& [key, value] : *dict1) {
      auto it = dict2->find(key);
      if (it == dict2->end() || !(it->second == value)) return false;
    }
    return true;
  }

  template <class T>
  static void DebugInList(const std::vector<T>& list) {
    for (const auto& entry : list) engine::Log::Info(StringHelper::ToText(entry));
  }

  template <class TKey, class TValue>
  static void DebugInDictionary(const std::map<TKey, TValue>& dictionary, const std::string& color = "") {
    for (const auto& [key, value] : dictionary)
      engine::Log::Info("<color=" + color + ">Key = " + StringHelper::ToText(key) +
                        ", Value = " + StringHelper::ToText(value) + "</color>");
  }
};

}  // namespace Tavo::Helper
