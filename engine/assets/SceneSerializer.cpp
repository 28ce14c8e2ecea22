#include "engine/assets/SceneSerializer.h"

#include <fstream>
#include <sstream>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/reflect/JsonUtility.h"

namespace engine {
namespace {

struct BuildState {
  std::string source;
  ReadContext ctx;
  std::vector<ObjectHandle> built;  // components to notify after fields are set
  std::function<GameObject*(const std::string&)> findRoot;
};

Vector3 ReadVector(const nlohmann::json& j, Vector3 v, ReadContext& ctx) {
  Codec<Vector3>::Read(j, v, ctx);
  return v;
}

void ApplyObjectHeader(const nlohmann::json& j, GameObject& go, ReadContext& ctx) {
  if (auto it = j.find("name"); it != j.end()) {
    if (!it->is_string()) ctx.Fail("a string for the name");
    go.SetName(it->get<std::string>());
  }
  if (auto it = j.find("tag"); it != j.end()) {
    if (!it->is_string()) ctx.Fail("a string for the tag");
    go.SetTag(it->get<std::string>());
  }
  if (auto it = j.find("layer"); it != j.end()) {
    int layer = 0;
    ctx.path.push_back("layer");
    Codec<int>::Read(*it, layer, ctx);
    ctx.path.pop_back();
    go.SetLayer(layer);
  }
  if (auto it = j.find("active"); it != j.end()) {
    bool active = true;
    Codec<bool>::Read(*it, active, ctx);
    go.SetActiveFlagOnly(active);
  }
  Transform& t = go.transform();
  if (auto it = j.find("position"); it != j.end()) {
    ctx.path.push_back("position");
    t.SetLocalPosition(ReadVector(*it, t.localPosition(), ctx));
    ctx.path.pop_back();
  }
  if (auto it = j.find("rotation"); it != j.end()) {
    ctx.path.push_back("rotation");
    t.SetLocalRotation(Quaternion::Euler(ReadVector(*it, t.localEulerAngles(), ctx)));
    ctx.path.pop_back();
  }
  if (auto it = j.find("scale"); it != j.end()) {
    ctx.path.push_back("scale");
    t.SetLocalScale(ReadVector(*it, t.localScale(), ctx));
    ctx.path.pop_back();
  }
}

void ApplyComponentFields(const nlohmann::json& cj, Component& c, BuildState& st) {
  if (auto it = cj.find("enabled"); it != cj.end())
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
      bool enabled = true;
      Codec<bool>::Read(*it, enabled, st.ctx);
      b->SetEnabled(enabled);
    }
  // "type" names the component; it is never a value for a field of the same name (Image has one).
  if (cj.contains("type") && c.descriptor().FindField("type")) {
    nlohmann::json fields = cj;
    fields.erase("type");
    c.descriptor().ReadFields(fields, c, st.ctx);
  } else {
    c.descriptor().ReadFields(cj, c, st.ctx);
  }
  st.built.push_back(c.handle());
}

std::unique_ptr<GameObject> BuildObject(const nlohmann::json& j, BuildState& st);

void BuildComponents(const nlohmann::json& j, GameObject& go, BuildState& st, bool overrides) {
  auto it = j.find("components");
  if (it == j.end()) return;
  if (!it->is_array()) st.ctx.Fail("an array of components");
  st.ctx.path.push_back("components");
  for (std::size_t i = 0; i < it->size(); ++i) {
    const auto& cj = (*it)[i];
    st.ctx.path.push_back("[" + std::to_string(i) + "]");
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) st.ctx.Fail("a component with a \"type\"");
    std::string type = cj["type"].get<std::string>();
    Component* c = nullptr;
    if (type == "Transform") {
      c = &go.transform();
    } else if (overrides) {
      for (auto& existing : go.components())
        if (existing->descriptor().name == type) {
          c = existing.get();
          break;
        }
    }
    if (!c) {
      const TypeDescriptor* d = TypeRegistry::Find(type);
      if (!d || !d->isComponent || !d->create) {
        Log::Warning(st.source + ": " + st.ctx.Where() + ": unknown component type '" + type + "' skipped");
        st.ctx.path.pop_back();
        continue;
      }
      std::unique_ptr<Object> obj = d->create();
      auto* raw = static_cast<Component*>(obj.release());
      go.AttachDetached(std::unique_ptr<Component>(raw), d);
      c = raw;
    }
    if (c != &go.transform()) ApplyComponentFields(cj, *c, st);
    st.ctx.path.pop_back();
  }
  st.ctx.path.pop_back();
}

void BuildChildren(const nlohmann::json& j, GameObject& go, BuildState& st) {
  auto it = j.find("children");
  if (it == j.end()) return;
  if (!it->is_array()) st.ctx.Fail("an array of children");
  st.ctx.path.push_back("children");
  for (std::size_t i = 0; i < it->size(); ++i) {
    st.ctx.path.push_back("[" + std::to_string(i) + "]");
    go.AdoptChild(BuildObject((*it)[i], st));
    st.ctx.path.pop_back();
  }
  st.ctx.path.pop_back();
}

std::unique_ptr<GameObject> BuildObject(const nlohmann::json& j, BuildState& st) {
  if (!j.is_object()) st.ctx.Fail("an object");
  std::unique_ptr<GameObject> go;
  bool fromTemplate = false;
  if (auto t = j.find("template"); t != j.end()) {
    if (!t->is_string()) st.ctx.Fail("a template key");
    GameObject* tmpl = Assets::Template(t->get<std::string>());
    if (!tmpl) throw JsonError(st.source + ": " + st.ctx.Where() + ": no template '" + t->get<std::string>() + "'");
    go = Object::CloneDetached(*tmpl);
    fromTemplate = true;
  } else {
    go = std::make_unique<GameObject>("GameObject");
  }
  ApplyObjectHeader(j, *go, st.ctx);
  BuildComponents(j, *go, st, fromTemplate);
  BuildChildren(j, *go, st);
  return go;
}

GameObject* FindInRoots(const std::vector<GameObject*>& roots, const std::string& path) {
  auto slash = path.find('/');
  std::string rootName = path.substr(0, slash);
  for (GameObject* r : roots) {
    if (r->name() != rootName) continue;
    if (slash == std::string::npos) return r;
    if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

void Finish(BuildState& st) {
  for (auto& d : st.ctx.deferred) d();
  st.ctx.deferred.clear();
  for (auto h : st.built)
    if (Object* o = Object::Resolve(h)) o->OnFieldsChanged();
}

// Every error names the file it came from, once.
[[noreturn]] void RethrowNamingSource(const JsonError& e, const std::string& source) {
  std::string what = e.what();
  if (what.rfind(source, 0) == 0) throw e;
  throw JsonError(source + ": " + what);
}

}  // namespace

nlohmann::json SceneSerializer::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw JsonError(path + ": cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  return JsonUtility::Parse(ss.str(), path);
}

void SceneSerializer::BuildScene(const nlohmann::json& doc, Scene& scene, const std::string& source) {
  BuildState st;
  st.source = source;
  st.ctx.deferReferences = true;
  std::vector<GameObject*> roots;
  st.ctx.findObject = [&roots](const std::string& path) { return FindInRoots(roots, path); };
  try {
    if (!doc.is_object()) st.ctx.Fail("a scene object");
    auto it = doc.find("objects");
    if (it == doc.end() || !it->is_array()) st.ctx.Fail("an \"objects\" array");
    st.ctx.path.push_back("objects");
    for (std::size_t i = 0; i < it->size(); ++i) {
      st.ctx.path.push_back("[" + std::to_string(i) + "]");
      auto go = BuildObject((*it)[i], st);
      GameObject& ref = *go;
      scene.AddRoot(std::move(go));
      ref.SetSceneRecursive(&scene);
      roots.push_back(&ref);
      st.ctx.path.pop_back();
    }
    st.ctx.path.pop_back();
    Finish(st);
  } catch (const JsonError& e) {
    RethrowNamingSource(e, source);
  }
}

std::unique_ptr<GameObject> SceneSerializer::BuildTemplate(const nlohmann::json& doc, const std::string& source) {
  BuildState st;
  st.source = source;
  st.ctx.deferReferences = true;
  std::vector<GameObject*> roots;
  st.ctx.findObject = [&roots](const std::string& path) { return FindInRoots(roots, path); };
  try {
    auto go = BuildObject(doc, st);
    roots.push_back(go.get());
    Finish(st);
    return go;
  } catch (const JsonError& e) {
    RethrowNamingSource(e, source);
  }
}

nlohmann::json SceneSerializer::DumpObject(const GameObject& go) {
  nlohmann::json j;
  j["name"] = go.name();
  j["path"] = go.Path();
  j["tag"] = go.tag();
  j["layer"] = go.layer();
  j["activeSelf"] = go.activeSelf();
  j["activeInHierarchy"] = go.activeInHierarchy();
  const Transform& t = go.transform();
  WriteContext wctx;
  Codec<Vector3>::Write(j["position"], t.position(), wctx);
  Codec<Vector3>::Write(j["localPosition"], t.localPosition(), wctx);
  Codec<Vector3>::Write(j["eulerAngles"], t.eulerAngles(), wctx);
  Codec<Vector3>::Write(j["localScale"], t.localScale(), wctx);
  auto& comps = j["components"] = nlohmann::json::array();
  for (std::size_t i = 1; i < go.components().size(); ++i) {
    const Component& c = *go.components()[i];
    nlohmann::json cj;
    cj["type"] = c.descriptor().name;
    if (auto* b = dynamic_cast<const Behaviour*>(&c)) cj["enabled"] = b->enabled();
    nlohmann::json fields = nlohmann::json::object();
    c.descriptor().WriteFields(fields, c, wctx);
    c.DumpState(fields);
    cj["fields"] = std::move(fields);
    comps.push_back(std::move(cj));
  }
  auto& children = j["children"] = nlohmann::json::array();
  for (auto& child : go.children()) children.push_back(DumpObject(*child));
  return j;
}

nlohmann::json SceneSerializer::Dump(const Scene& scene) {
  nlohmann::json j;
  j["name"] = scene.name();
  j["buildIndex"] = scene.buildIndex();
  auto& objs = j["objects"] = nlohmann::json::array();
  for (auto& r : scene.roots()) objs.push_back(DumpObject(*r));
  return j;
}

nlohmann::json SceneSerializer::Serialize(const GameObject& go) {
  nlohmann::json j;
  j["name"] = go.name();
  if (go.tag() != "Untagged") j["tag"] = go.tag();
  if (go.layer() != 0) j["layer"] = go.layer();
  if (!go.activeSelf()) j["active"] = false;
  WriteContext wctx;
  const Transform& t = go.transform();
  if (t.localPosition() != Vector3::zero) Codec<Vector3>::Write(j["position"], t.localPosition(), wctx);
  if (t.localRotation() != Quaternion::identity) Codec<Vector3>::Write(j["rotation"], t.localEulerAngles(), wctx);
  if (t.localScale() != Vector3::one) Codec<Vector3>::Write(j["scale"], t.localScale(), wctx);
  // References are written relative to the object being serialised.
  const GameObject* top = &go;
  wctx.refToJson = [top](const Object* obj) -> nlohmann::json {
    const GameObject* target = dynamic_cast<const GameObject*>(obj);
    if (!target)
      if (auto* c = dynamic_cast<const Component*>(obj)) target = &c->gameObject();
    if (!target) return nullptr;
    std::string path = target->name();
    for (const GameObject* p = target->parentObject(); p; p = p->parentObject()) {
      path = p->name() + "/" + path;
      if (p == top) break;
    }
    return path;
  };
  if (go.components().size() > 1) {
    auto& comps = j["components"] = nlohmann::json::array();
    for (std::size_t i = 1; i < go.components().size(); ++i) {
      const Component& c = *go.components()[i];
      nlohmann::json cj = nlohmann::json::object();
      c.descriptor().WriteFields(cj, c, wctx);
      // Written last: a field named "type" must not replace the component's type.
      cj["type"] = c.descriptor().name;
      if (auto* b = dynamic_cast<const Behaviour*>(&c); b && !b->enabled()) cj["enabled"] = false;
      comps.push_back(std::move(cj));
    }
  }
  if (!go.children().empty()) {
    auto& children = j["children"] = nlohmann::json::array();
    for (auto& child : go.children()) children.push_back(Serialize(*child));
  }
  return j;
}

}  // namespace engine
