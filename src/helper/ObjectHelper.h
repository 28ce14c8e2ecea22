#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/TypeInfo.h"
#include "helper/ArgumentException.h"

namespace Tavo::Helper {

// Types the engine's serialiser can store and read back.
template <class T>
concept Serializable = requires(nlohmann::json& j, const T& v, engine::WriteContext& ctx) {
  engine::Codec<T>::Write(j, v, ctx);
};

class ObjectHelper {
 public:
  ObjectHelper() = delete;

  static engine::Transform* FindChildWithTag(const engine::Transform& parent, std::string_view tag);
  static engine::Transform* FindDeepChildWithTag(const engine::Transform& parent, std::string_view tag);
  // The multi-result searches fill and return one shared list; keep a copy of what you need.
  static const std::vector<engine::Ref<engine::Transform>>& FindChildrenWithTag(const engine::Transform& parent,
                                                                               std::string_view tag);
  static const std::vector<engine::Ref<engine::Transform>>& FindDeepChildrenWithTag(const engine::Transform& parent,
                                                                                   std::string_view tag);
  static const std::vector<engine::Ref<engine::Transform>>& FindDeepChildrenWithTagRecursive(
      const engine::Transform& parent, std::string_view tag);
  static void EnableDisableGO(engine::GameObject& go1, engine::GameObject& go2, bool isEnable1 = true,
                              bool isEnable2 = false);

  // A deep copy through the serialiser; nothing for a missing source. A type the serialiser
  // cannot store fails with ArgumentException "The type must be serializable.".
  template <class T>
  static std::optional<T> Clone(const T* source) {
    if constexpr (!Serializable<T> || !std::is_default_constructible_v<T>) {
      throw ArgumentException("The type must be serializable.", "source");
    } else {
      if (!source) return std::nullopt;
      nlohmann::json j;
      engine::WriteContext wctx;
      engine::Codec<T>::Write(j, *source, wctx);
      const std::string text = j.dump();
      T copy{};
      engine::ReadContext rctx;
      engine::Codec<T>::Read(nlohmann::json::parse(text), copy, rctx);
      return copy;
    }
  }

 private:
  static std::vector<engine::Ref<engine::Transform>>& ChildrenTagList();
};

}  // namespace Tavo::Helper
