/*
 * Supplies the non-template half of the codecs: error locations, the two directions of object
 * references, and JSON for the float aggregates. Readers push a step onto ReadContext::path before
 * descending and pop it afterwards, so a failure at any depth can print where it happened.
 * References go out through RefToJson and come back through FindObjectForRef, and a hook set in
 * the context replaces the default in either direction.
 */
#include "engine/reflect/Codec.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

std::string ReadContext::Where() const {
  // Deep places keep their first and last steps, so the error stays one readable line.
  constexpr std::size_t kEnds = 8;
  std::string w;
  for (std::size_t i = 0; i < path.size(); ++i) {
    // With 30 steps, 0 to 7 are printed, then ".(14 more)", and i becomes 21 so that the loop's
    // increment resumes at 22; 24 steps or fewer print whole.
    if (path.size() > 3 * kEnds && i == kEnds) {
      w += ".(" + std::to_string(path.size() - 2 * kEnds) + " more)";
      i = path.size() - kEnds - 1;
      continue;
    }
    const std::string& p = path[i];
    // Index steps attach without a dot, as in "items[2].x"; the empty test must precede front().
    if (!w.empty() && !p.empty() && p.front() != '[') w += '.';
    w += p;
  }
  return w.empty() ? "the top level" : w;
}

void ReadContext::Fail(const std::string& expected) const { throw JsonError(Where() + ": expected " + expected); }

nlohmann::json RefToJson(const Object* obj, WriteContext& ctx) {
  if (!obj) return nullptr;
  // Null is handled above, so the hook always receives an object.
  if (ctx.refToJson) return ctx.refToJson(obj);
  if (auto* go = dynamic_cast<const GameObject*>(obj)) return go->Path();
  // Only the owner's path is written; on reading, the field's type picks the component.
  if (auto* c = dynamic_cast<const Component*>(obj)) return c->gameObject().Path();
  return obj->name();
}

GameObject* FindObjectForRef(const std::string& path, ReadContext& ctx) {
  // The hook's answer is final: a null from it does not fall back to the loaded scenes.
  if (ctx.findObject) return ctx.findObject(path);
  for (Scene* s : Scene::LoadedScenes())
    if (GameObject* go = s->Find(path)) return go;
  return nullptr;
}

// Slots pair with names by index, so both lists need the same order. A bad member throws after
// earlier ones are stored.
#define ENGINE_FLOATS_CODEC_IMPL(Type, N, ...)                                         \
  void Codec<Type>::Read(const nlohmann::json& j, Type& v, ReadContext& ctx) {         \
    if (!j.is_object()) ctx.Fail("an object");                                         \
    float* slots[N] = {__VA_ARGS__};                                                   \
    for (int i = 0; i < N; ++i) {                                                      \
      auto it = j.find(names[i]);                                                      \
      if (it == j.end()) continue;                                                     \
      ctx.path.push_back(names[i]);                                                    \
      Codec<float>::Read(*it, *slots[i], ctx);                                         \
      ctx.path.pop_back();                                                             \
    }                                                                                  \
  }                                                                                    \
  void Codec<Type>::Write(nlohmann::json& j, const Type& v, WriteContext&) {           \
    const float* slots[N] = {__VA_ARGS__};                                             \
    j = nlohmann::json::object();                                                      \
    for (int i = 0; i < N; ++i) j[names[i]] = *slots[i];                               \
  }

ENGINE_FLOATS_CODEC_IMPL(Vector2, 2, &v.x, &v.y)
ENGINE_FLOATS_CODEC_IMPL(Vector3, 3, &v.x, &v.y, &v.z)
ENGINE_FLOATS_CODEC_IMPL(Vector4, 4, &v.x, &v.y, &v.z, &v.w)
ENGINE_FLOATS_CODEC_IMPL(Quaternion, 4, &v.x, &v.y, &v.z, &v.w)
ENGINE_FLOATS_CODEC_IMPL(Color, 4, &v.r, &v.g, &v.b, &v.a)

}  // namespace engine
