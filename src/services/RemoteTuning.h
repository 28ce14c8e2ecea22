#pragma once
// The one binding between remote configuration and the tuned fields of the components: each
// field that its type's Reflect marks with Remote(key, min, max) is read from the service's
// active value for the key, starting from the field's own value, into the component's record.
//
// A value outside the field's playable range is refused with one log line and the component
// keeps what it had (the scene's value or the last good remote one): a server's typo must never
// stop a stage, wipe the gold or fill the memory.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/services/RemoteConfig.h"
#include "engine/reflect/TypeInfo.h"
#include "remote_tuning/IRemoteConfigUpdate.h"
#include "services/RemoteValueText.h"

namespace Tavo::HyperCasualGame::RemoteService {

// `candidate`, parsed from the remote text of the field tuned by `tuning`, becomes `value` when
// it is within the field's range; otherwise `value` stays and one line says so.
void TakeInRange(const engine::RemoteTuning& tuning, const std::string& text, int candidate, int& value);
void TakeInRange(const engine::RemoteTuning& tuning, const std::string& text, float candidate, float& value);
void TakeInRange(const engine::RemoteTuning& tuning, const std::string& text, bool candidate, bool& value);
void TakeInRange(const engine::RemoteTuning& tuning, const std::string& text, engine::Vector3 candidate,
                 engine::Vector3& value);
// One line for a field marked as tuned whose type no remote value can reach.
void RefuseFieldType(const engine::FieldInfo& field);

// `value` read from the service's active text for `tuning`: empty text keeps it.
template <class V>
void ReadRemoteValue(const engine::RemoteTuning& tuning, V& value) {
  const std::string text = engine::RemoteConfig::Current().GetValue(tuning.key);
  V candidate = value;
  ParseRemoteValue(tuning.key, text, candidate);
  TakeInRange(tuning, text, candidate, value);
}

// The value of a tuned field as it stands, in the form its remote value is read as; nothing for a
// field of a type no remote value reaches.
std::optional<RemoteValues::Value> TunedFieldValue(const engine::FieldInfo& field, const void* object);

// The record R of every tuned field of `component`, in the order its Reflect lists them.
template <class R, class C>
R ReadTunedValues(const C& component) {
  R record;
  for (const engine::FieldInfo& f : engine::FieldsOf<C>()) {
    if (!f.remote) continue;
    std::optional<RemoteValues::Value> value = TunedFieldValue(f, &component);
    if (!value) {
      RefuseFieldType(f);
      continue;
    }
    std::visit([&](auto v) {
      ReadRemoteValue(*f.remote, v);
      record.Set(f.remote->key, v);
    }, *value);
  }
  return record;
}

// Reads `target`'s record and hands it to the component on the target's scene object that takes
// it (the target itself, in this game); returns the record handed, or an empty one.
template <class R, class C>
R Tune(C& target) {
  auto* receiver = target.gameObject().template GetComponent<IRemoteConfigUpdate<R>>();
  if (!receiver) return R{};
  R record = ReadTunedValues<R>(target);
  receiver->RCUpdate(record);
  return record;
}

}  // namespace Tavo::HyperCasualGame::RemoteService
