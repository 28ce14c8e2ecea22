/*
 * Runs method calls that are held as data, finding a component by type name on the target and a
 * method by name and argument kind in that component's descriptor. The lookup is done afresh for
 * each Invoke, so a call follows components as they come and go. Problem goes through the same
 * lookup to explain a failure without making the call. The codec carries calls to and from JSON
 * and keeps the written target text even when it names nothing.
 */
#include "engine/ui/PersistentCall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

const char* KindName(CallArgKind k) {
  switch (k) {
    case CallArgKind::Int: return "int";
    case CallArgKind::Float: return "float";
    case CallArgKind::Bool: return "bool";
    case CallArgKind::String: return "string";
    case CallArgKind::None: break;
  }
  return "";
}

}  // namespace

// The first component whose descriptor name equals the type exactly is taken, so a second one of
// the same name on the object is not reached.
Component* PersistentCall::FindComponent() const {
  GameObject* go = target.get();
  if (!go) return nullptr;
  for (auto& c : go->components())
    if (c->descriptor().name == type) return c.get();
  return nullptr;
}

// The call's own argument comes first. The owner's value is tried only when the call stores none
// and no method without an argument fits: a toggle passing a bool first looks for method(), then
// method(bool). `used` reports which argument matched the method; it is left untouched when there
// is no component.
const MethodInfo* PersistentCall::FindMethod(const CallArg* dynamic, const CallArg*& used) const {
  Component* c = FindComponent();
  if (!c) return nullptr;
  used = &arg;
  const MethodInfo* m = c->descriptor().FindMethod(method, arg.kind);
  if (!m && arg.kind == CallArgKind::None && dynamic && dynamic->kind != CallArgKind::None) {
    m = c->descriptor().FindMethod(method, dynamic->kind);
    used = dynamic;
  }
  return m;
}

std::string PersistentCall::Problem(CallArgKind dynamicKind) const {
  if (!target) return "no object '" + targetPath + "'";
  if (!FindComponent()) return "no component " + type + " on '" + targetPath + "'";
  // Only the kind matters to the lookup, so the value stays at its default.
  CallArg dynamic;
  dynamic.kind = dynamicKind;
  const CallArg* used = nullptr;
  if (!FindMethod(&dynamic, used))
    return "no method " + type + "." + method + "(" + KindName(arg.kind) + ")";
  return {};
}

bool PersistentCall::Invoke(const CallArg* dynamic) const {
  const CallArg* used = nullptr;
  const MethodInfo* m = FindMethod(dynamic, used);
  if (!m) return false;
  // Not null here: FindMethod returns a method only after finding this same component.
  Component* c = FindComponent();
  m->invoke(c->descriptor().Self(*c), *used);
  return true;
}

void InvokeAll(const std::vector<PersistentCall>& calls, const CallArg* dynamic) {
  // A call may deactivate or destroy the owner, and with it the list: walk a copy.
  std::vector<PersistentCall> copy = calls;
  for (auto& call : copy) call.Invoke(dynamic);
}

void ReportBrokenCalls(const std::vector<PersistentCall>& calls, const Component& owner, const char* list,
                       CallArgKind dynamic) {
  for (auto& call : calls) {
    std::string problem = call.Problem(dynamic);
    if (problem.empty()) continue;
    const GameObject& go = owner.gameObject();
    std::string where = go.scene() ? go.scene()->name() : "template";
    Log::Warning(where + ": button '" + go.Path() + "' " + list + ": " + problem + "; the call does nothing");
  }
}

// Absent keys leave the target, type and method as they were, while the argument is reset first,
// so an absent or null "arg" means none.
void Codec<PersistentCall>::Read(const nlohmann::json& j, PersistentCall& v, ReadContext& ctx) {
  if (!j.is_object()) ctx.Fail("a call object {\"target\", \"type\", \"method\", \"arg\"}");
  if (auto it = j.find("target"); it != j.end()) {
    ctx.path.push_back("target");
    // The same value is read twice: as plain text, for messages and for writing back, and as the
    // reference itself.
    Codec<std::string>::Read(*it, v.targetPath, ctx);
    Codec<Ref<GameObject>>::Read(*it, v.target, ctx);
    ctx.path.pop_back();
  }
  if (auto it = j.find("type"); it != j.end()) Codec<std::string>::Read(*it, v.type, ctx);
  if (auto it = j.find("method"); it != j.end()) Codec<std::string>::Read(*it, v.method, ctx);
  v.arg = {};
  if (auto it = j.find("arg"); it != j.end() && !it->is_null()) {
    ctx.path.push_back("arg");
    if (it->is_boolean()) {
      v.arg.kind = CallArgKind::Bool;
      v.arg.boolValue = it->get<bool>();
    } else if (it->is_number_integer() || it->is_number_unsigned()) {
      v.arg.kind = CallArgKind::Int;
      Codec<int>::Read(*it, v.arg.intValue, ctx);
      v.arg.floatValue = static_cast<float>(v.arg.intValue);  // for a float method given 1
    } else if (it->is_number_float()) {
      v.arg.kind = CallArgKind::Float;
      Codec<float>::Read(*it, v.arg.floatValue, ctx);
    } else if (it->is_string()) {
      v.arg.kind = CallArgKind::String;
      v.arg.stringValue = it->get<std::string>();
    } else {
      ctx.Fail("an int, float, bool or string argument");
    }
    ctx.path.pop_back();
  }
}

// A target that does not resolve is written as its original text, so saving does not lose a broken
// call. With no argument the "arg" key is left out, which Read takes as None.
void Codec<PersistentCall>::Write(nlohmann::json& j, const PersistentCall& v, WriteContext& ctx) {
  j = nlohmann::json::object();
  if (v.target) Codec<Ref<GameObject>>::Write(j["target"], v.target, ctx);
  else j["target"] = v.targetPath;
  j["type"] = v.type;
  j["method"] = v.method;
  switch (v.arg.kind) {
    case CallArgKind::Int: j["arg"] = v.arg.intValue; break;
    case CallArgKind::Float: j["arg"] = v.arg.floatValue; break;
    case CallArgKind::Bool: j["arg"] = v.arg.boolValue; break;
    case CallArgKind::String: j["arg"] = v.arg.stringValue; break;
    case CallArgKind::None: break;
  }
}

void Codec<PersistentCall>::Copy(PersistentCall& d, const PersistentCall& s, RemapContext& ctx) {
  d = s;
  // Must follow the assignment, which would otherwise overwrite the remapped target with the
  // source's.
  Codec<Ref<GameObject>>::Copy(d.target, s.target, ctx);
}

}  // namespace engine
