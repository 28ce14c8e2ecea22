/*
 * Keeps one process-wide table of type descriptors and carries an object's reflected fields to and
 * from JSON or another object. Adopt takes ownership of a descriptor and makes it findable by
 * type; AddName then makes it findable by name. The field loops use Self to turn an Object into
 * the pointer the accessors work on, and leave the conversion of values to them.
 */
#include "engine/reflect/TypeRegistry.h"

#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {
namespace {
struct Registry {
  std::vector<std::unique_ptr<TypeDescriptor>> owned;
  std::unordered_map<std::type_index, const TypeDescriptor*> byType;
  std::map<std::string, const TypeDescriptor*, std::less<>> byName;
  std::recursive_mutex mutex;
};
// A function-local static is built on the first call, so registrars that run while other source
// files are being initialised find it ready, whatever their order.
Registry& R() {
  static Registry r;
  return r;
}
}  // namespace

void TypeDescriptor::ReadFields(const nlohmann::json& j, Object& obj, ReadContext& ctx) const {
  if (!j.is_object()) ctx.Fail("an object");
  for (auto& f : *fields) {
    auto it = j.find(f.name);
    // A field absent from the JSON keeps the value the object already has.
    if (it != j.end()) f.read(*it, Self(obj), ctx);
  }
}

void TypeDescriptor::WriteFields(nlohmann::json& j, const Object& obj, WriteContext& ctx) const {
  if (!j.is_object()) j = nlohmann::json::object();
  for (auto& f : *fields) f.write(j[f.name], Self(obj), ctx);
}

void TypeDescriptor::CopyFields(Object& dst, const Object& src, RemapContext& ctx) const {
  for (auto& f : *fields) f.copy(Self(dst), Self(src), ctx);
}

const FieldInfo* TypeDescriptor::FindField(std::string_view fieldName) const {
  for (auto& f : *fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const MethodInfo* TypeDescriptor::FindMethod(std::string_view methodName, CallArgKind arg) const {
  if (!methods) return nullptr;
  const MethodInfo* widened = nullptr;
  for (auto& m : *methods) {
    if (m.name != methodName) continue;
    if (m.arg == arg) return &m;
    // An int argument can fall back to a float method, but the loop goes on because an exact match
    // may come later in the list.
    if (arg == CallArgKind::Int && m.arg == CallArgKind::Float) widened = &m;
  }
  return widened;
}

const TypeDescriptor* TypeRegistry::Adopt(std::unique_ptr<TypeDescriptor> d) {
  auto& r = R();
  std::lock_guard lock(r.mutex);
  const TypeDescriptor* raw = d.get();
  r.byType[d->type] = raw;
  r.owned.push_back(std::move(d));
  return raw;
}

void TypeRegistry::AddName(const TypeDescriptor& d, std::string name) {
  auto& r = R();
  std::lock_guard lock(r.mutex);
  auto it = r.byName.find(name);
  // Registering the same descriptor again under its name passes; a different one does not.
  if (it != r.byName.end() && it->second != &d) {
    // Two types under one name would make scene files ambiguous; refuse loudly at start-up.
    Log::Error("two types registered under the name '" + name + "'");
    std::abort();
  }
  const_cast<TypeDescriptor&>(d).name = name;
  r.byName[name] = &d;
}

const TypeDescriptor* TypeRegistry::Find(std::string_view name) {
  auto& r = R();
  std::lock_guard lock(r.mutex);
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

const TypeDescriptor* TypeRegistry::Find(std::type_index type) {
  auto& r = R();
  std::lock_guard lock(r.mutex);
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const TypeDescriptor*> TypeRegistry::All() {
  auto& r = R();
  std::lock_guard lock(r.mutex);
  std::vector<const TypeDescriptor*> out;
  // byName is an ordered map, so the result is sorted by name and leaves out types that were
  // adopted but not named.
  for (auto& [n, d] : r.byName) out.push_back(d);
  return out;
}

std::string TypeRegistry::StripNamespaces(std::string_view name) {
  // Template arguments may hold "::" too; only the outer name's namespaces go.
  std::size_t angle = name.find('<');
  // For "engine::Box<engine::Color>" the head is "engine::Box", so the result is
  // "Box<engine::Color>". Without a '<' the head is the whole name.
  std::string_view head = name.substr(0, angle);
  std::size_t colon = head.rfind("::");
  std::string out(colon == std::string_view::npos ? name : name.substr(colon + 2));
  return out;
}

std::string TypeRegistry::RawName(const std::type_info& info) {
  int status = 0;
  // __cxa_demangle returns malloc'd memory, hence std::free as the deleter. If it fails, the
  // mangled name is returned instead.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(info.name());
}

}  // namespace engine
