#pragma once
// How remote tuning values reach a component. A tuned value is a field of the component whose
// Reflect marks it with its remote key and range:
//   t.Field("force", &GoalController::force).Remote("Force", 0, 2000);
// At a scene's set-up the remote service reads every such field of the component, starting from
// the field's own value (a key without a remote value keeps it), into one record, and hands the
// record to the component's RCUpdate, which applies it with ApplyTo. Nothing else names the
// value: adding one is its field, its default and that one line.
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame {

namespace RemoteService {

// The values of one component's tuned fields, by remote key.
class RemoteValues {
 public:
  using Value = std::variant<int, float, bool, engine::Vector3>;

  RemoteValues() = default;
  RemoteValues(std::initializer_list<std::pair<std::string, Value>> values) : values(values) {}

  void Set(std::string_view key, Value value) {
    for (auto& [k, v] : values)
      if (k == key) {
        v = value;
        return;
      }
    values.emplace_back(std::string(key), value);
  }
  const Value* Find(std::string_view key) const {
    for (const auto& [k, v] : values)
      if (k == key) return &v;
    return nullptr;
  }
  // The value under `key` as a T (numbers convert), or `otherwise` when there is none.
  template <class T>
  T Get(std::string_view key, T otherwise = T{}) const {
    const Value* v = Find(key);
    if (!v) return otherwise;
    return std::visit([&](const auto& x) { return Convert<T>(x, otherwise); }, *v);
  }
  std::size_t size() const { return values.size(); }

  // Writes the value of every tuned field of C that is applied (not read-only) into `component`.
  template <class C>
  void ApplyTo(C& component) const {
    for (const engine::FieldInfo& f : engine::FieldsOf<C>()) {
      if (!f.remote || f.remote->use != engine::RemoteUse::Applied || !Find(f.remote->key)) continue;
      void* field = f.address(static_cast<void*>(&component));
      if (f.type == typeid(int)) Write<int>(f, field);
      else if (f.type == typeid(float)) Write<float>(f, field);
      else if (f.type == typeid(bool)) Write<bool>(f, field);
      else if (f.type == typeid(engine::Vector3)) Write<engine::Vector3>(f, field);
    }
  }

 private:
  template <class T, class X>
  static T Convert(const X& x, T otherwise) {
    if constexpr (std::is_same_v<T, X>) return x;
    else if constexpr (std::is_arithmetic_v<T> && std::is_arithmetic_v<X>) return static_cast<T>(x);
    else return otherwise;
  }
  template <class T>
  void Write(const engine::FieldInfo& f, void* field) const {
    T& value = *static_cast<T*>(field);
    value = Get<T>(f.remote->key, value);
  }

  std::vector<std::pair<std::string, Value>> values;
};

// The records, one per tuned component (the character's is shared by the player).
class CharacterHandlerUpdate : public RemoteValues { using RemoteValues::RemoteValues; };
class PlayerControllerUpdate : public CharacterHandlerUpdate { using CharacterHandlerUpdate::CharacterHandlerUpdate; };
class CameraHandlerUpdate : public RemoteValues { using RemoteValues::RemoteValues; };
class GoalControllerUpdate : public RemoteValues { using RemoteValues::RemoteValues; };
class SkinControllerUpdate : public RemoteValues { using RemoteValues::RemoteValues; };
class SkyboxHandlerUpdate : public RemoteValues { using RemoteValues::RemoteValues; };

// PushNotificationHandlerUpdate, which also carries a reminder list, is beside its handler.

}  // namespace RemoteService

template <class T>
class IRemoteConfigUpdate {
 public:
  virtual ~IRemoteConfigUpdate() = default;
  virtual void RCUpdate(T updatedClass) = 0;
};

}  // namespace Tavo::HyperCasualGame
