#pragma once
// A call wired in a scene file, as a designer wires a button in an editor: a target object,
// one of its components by type name, and a method that type registered with its reflection,
// with an optional int, float, bool or string argument:
//   "onClick": [{"target": "UI", "type": "UIHandler", "method": "EnableRewardAdsInspector", "arg": 100}]
// A call whose target, component or method is missing does nothing.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class Component;
class GameObject;

struct PersistentCall {
  Ref<GameObject> target;
  std::string targetPath;  // as written, to name a target that does not exist
  std::string type;
  std::string method;
  CallArg arg;

  // Why the call cannot be made (empty when it can). `dynamic` is the kind of the value the
  // owner passes to calls without an argument of their own (a toggle's new state), or None.
  std::string Problem(CallArgKind dynamic = CallArgKind::None) const;
  // Makes the call; false when it cannot be made.
  bool Invoke(const CallArg* dynamic = nullptr) const;

 private:
  Component* FindComponent() const;
  const MethodInfo* FindMethod(const CallArg* dynamic, const CallArg*& used) const;
};

// Invokes every call in order; a broken one is skipped.
void InvokeAll(const std::vector<PersistentCall>& calls, const CallArg* dynamic = nullptr);
// Logs one line for each call that cannot be made, naming the scene (or template) and the owner.
void ReportBrokenCalls(const std::vector<PersistentCall>& calls, const Component& owner, const char* list,
                       CallArgKind dynamic = CallArgKind::None);

template <>
struct Codec<PersistentCall> {
  static void Read(const nlohmann::json& j, PersistentCall& v, ReadContext& ctx);
  static void Write(nlohmann::json& j, const PersistentCall& v, WriteContext& ctx);
  static void Copy(PersistentCall& d, const PersistentCall& s, RemapContext& ctx);
};

}  // namespace engine
