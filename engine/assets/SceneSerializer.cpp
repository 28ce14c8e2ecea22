#include "engine/assets/SceneSerializer.h"

#include <algorithm>
#include <utility>
#include <unordered_map>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/JsonUtility.h"

namespace engine {
namespace {

struct BuildState {
  std::string source;
  ReadContext ctx;
  std::vector<ObjectHandle> built;  // components to notify after fields are set
  std::function<GameObject*(const std::string&)> findRoot;
  std::size_t objects = 0;  // built so far, the copies of templates included
};

Vector3 ReadVector(const nlohmann::json& j, Vector3 v, ReadContext& ctx) {
  Codec<Vector3>::Read(j, v, ctx);
  return v;
}

// Every key is optional, and an absent one leaves the object's value alone. That is how an object
// made from a template overrides only what its JSON mentions.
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
    ReadLayer(*it, layer, ctx);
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
    // Pushed only around the read, so that a failure names this key. When Fail throws, the pop is
    // skipped, which does no harm because the whole build is abandoned.
    ctx.path.push_back("position");
    t.SetLocalPosition(ReadVector(*it, t.localPosition(), ctx));
    ctx.path.pop_back();
  }
  if (auto it = j.find("rotation"); it != j.end()) {
    ctx.path.push_back("rotation");
    // The file holds Euler angles; the current ones are the starting value, and the result is
    // stored as a quaternion.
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
  // Only a Behaviour has this switch; on other components the key has no effect here.
  if (auto it = cj.find("enabled"); it != cj.end())
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
      bool enabled = true;
      Codec<bool>::Read(*it, enabled, st.ctx);
      b->SetEnabled(enabled);
    }
  // "type" names the component; it is never a value for a field of the same name (Image has one).
  if (cj.contains("type") && c.descriptor().FindField("type")) {
    // The document is const, so the key is erased from a copy, made only for types that have such
    // a field.
    nlohmann::json fields = cj;
    fields.erase("type");
    c.descriptor().ReadFields(fields, c, st.ctx);
  } else {
    c.descriptor().ReadFields(cj, c, st.ctx);
  }
  // Only queued here: OnFieldsChanged has to wait until Finish has resolved the references.
  st.built.push_back(c.handle());
}

std::unique_ptr<GameObject> BuildObject(const nlohmann::json& j, BuildState& st);

// With `overrides` set (the object came from a template), an entry edits the first component of
// its type and attaches a new one only if there is none. Two entries of one type therefore both
// write to the same component, whereas without `overrides` they make two.
void BuildComponents(const nlohmann::json& j, GameObject& go, BuildState& st, bool overrides) {
  auto it = j.find("components");
  if (it == j.end()) return;
  if (!it->is_array()) st.ctx.Fail("an array of components");
  st.ctx.path.push_back("components");
  for (std::size_t i = 0; i < it->size(); ++i) {
    const auto& cj = (*it)[i];
    st.ctx.path.push_back(IndexStep(i));
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) st.ctx.Fail("a component with a \"type\"");
    std::string type = cj["type"].get<std::string>();
    Component* c = nullptr;
    // Every object already has its Transform, so none is created. The entry's fields are not read
    // either: position, rotation and scale come from the object's own keys.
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
      // An unknown type costs only that component, not the file. The path step must be popped
      // before `continue`, or later errors would name the wrong place.
      if (!d || !d->isComponent || !d->create) {
        Log::Warning(st.source + ": " + st.ctx.Where() + ": unknown component type '" + type + "' skipped");
        st.ctx.path.pop_back();
        continue;
      }
      std::unique_ptr<Object> obj = d->create();
      // The isComponent check above is what makes this static_cast valid. Ownership goes to the
      // object, and the raw pointer is kept for reading the fields.
      auto* raw = static_cast<Component*>(obj.release());
      go.AttachDetached(std::unique_ptr<Component>(raw), d);
      c = raw;
    }
    if (c != &go.transform()) ApplyComponentFields(cj, *c, st);
    st.ctx.path.pop_back();
  }
  st.ctx.path.pop_back();
}

// Entries are added to the children a template brought along; unlike components, they are not
// matched against existing ones.
void BuildChildren(const nlohmann::json& j, GameObject& go, BuildState& st) {
  auto it = j.find("children");
  if (it == j.end()) return;
  if (!it->is_array()) st.ctx.Fail("an array of children");
  st.ctx.path.push_back("children");
  for (std::size_t i = 0; i < it->size(); ++i) {
    st.ctx.path.push_back(IndexStep(i));
    go.AdoptChild(BuildObject((*it)[i], st));
    st.ctx.path.pop_back();
  }
  st.ctx.path.pop_back();
}

// Levels of objects being built right now, across the templates a file instantiates: each
// level is a few frames of this reader's recursion, and every walk over the built tree
// (activation, destruction, the dump) recurses once per level too.
thread_local int tBuildDepth = 0;

// Counts the object itself, so a leaf is 1. BuildObject adds this to the levels above the placing
// object: a template of height 4 placed at depth 3 reaches level 3 - 1 + 4 = 6.
int Height(const GameObject& go) {
  int below = 0;
  for (auto& child : go.children()) below = std::max(below, Height(*child));
  return below + 1;
}

std::size_t Count(const GameObject& go) {
  std::size_t n = 1;
  for (auto& child : go.children()) n += Count(*child);
  return n;
}

// Templates that include each other a few times over multiply: seven of them, ten copies each,
// are a million objects from a kilobyte of files. Each file is bounded in what it expands to.
void CountObjects(std::size_t n, BuildState& st) {
  st.objects += n;
  if (st.objects > SceneSerializer::kMaxObjects)
    st.ctx.Fail("at most " + std::to_string(SceneSerializer::kMaxObjects) + " objects, templates' copies included");
}

std::unique_ptr<GameObject> BuildObject(const nlohmann::json& j, BuildState& st) {
  struct Level {
    Level() { ++tBuildDepth; }
    ~Level() { --tBuildDepth; }
  } level;
  if (tBuildDepth > SceneSerializer::kMaxDepth)
    st.ctx.Fail("objects nested at most " + std::to_string(SceneSerializer::kMaxDepth) + " levels deep");
  if (!j.is_object()) st.ctx.Fail("an object");
  std::unique_ptr<GameObject> go;
  bool fromTemplate = false;
  if (auto t = j.find("template"); t != j.end()) {
    if (!t->is_string()) st.ctx.Fail("a template key");
    const std::string key = t->get<std::string>();
    GameObject* tmpl = nullptr;
    try {
      tmpl = Assets::LoadTemplate(key);
    } catch (const JsonError& e) {
      throw JsonError(st.source + ": " + st.ctx.Where() + ": template '" + key + "': " + e.what());
    }
    if (!tmpl) throw JsonError(st.source + ": " + st.ctx.Where() + ": no template '" + key + "'");
    // The template's own levels count from here (its height is bounded: it was built by this
    // reader).
    if (tBuildDepth - 1 + Height(*tmpl) > SceneSerializer::kMaxDepth)
      st.ctx.Fail("objects nested at most " + std::to_string(SceneSerializer::kMaxDepth) +
                  " levels deep (template '" + key + "' is " + std::to_string(Height(*tmpl)) + " levels)");
    CountObjects(Count(*tmpl), st);
    go = Object::CloneDetached(*tmpl);
    fromTemplate = true;
  } else {
    CountObjects(1, st);
    go = std::make_unique<GameObject>("GameObject");
  }
  ApplyObjectHeader(j, *go, st.ctx);
  BuildComponents(j, *go, st, fromTemplate);
  BuildChildren(j, *go, st);
  return go;
}

// The roots of a file by name, for references: built once, when the first reference is
// resolved (every object exists by then), so a file of many objects is not scanned per reference.
class RootIndex {
 public:
  void Add(GameObject* root) {
    // Dropping the index makes the next Find rebuild it with the new root included.
    roots_.push_back(root);
    byName_.clear();
  }
  // "Canvas/Panel/Title" splits at the first slash: roots named "Canvas" are tried in the order
  // they were added until one has "Panel/Title" below it. Without a slash, the first root of that
  // name is the answer. Null means nothing matched.
  GameObject* Find(const std::string& path) {
    if (byName_.empty())
      for (GameObject* r : roots_) byName_[r->name()].push_back(r);
    auto slash = path.find('/');
    auto it = byName_.find(path.substr(0, slash));
    if (it == byName_.end()) return nullptr;
    for (GameObject* r : it->second) {
      if (slash == std::string::npos) return r;
      if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
  }

 private:
  std::vector<GameObject*> roots_;
  std::unordered_map<std::string, std::vector<GameObject*>> byName_;
};

// The order matters: references are filled in first, so OnFieldsChanged sees complete fields.
void Finish(BuildState& st) {
  for (auto& d : st.ctx.deferred) d();
  st.ctx.deferred.clear();
  // Handles are resolved one by one because an earlier callback may have destroyed a later
  // component; those are skipped.
  for (auto h : st.built)
    if (Object* o = Object::Resolve(h)) o->OnFieldsChanged();
}

// Every error names the file it came from, once.
[[noreturn]] void RethrowNamingSource(const JsonError& e, const std::string& source) {
  std::string what = e.what();
  // Tests for the source at the very start only. Template errors from BuildObject already begin
  // with it and pass unchanged, while plain Fail messages get it added.
  if (what.rfind(source, 0) == 0) throw e;
  throw JsonError(source + ": " + what);
}

}  // namespace

nlohmann::json SceneSerializer::ReadFile(const std::string& path) {
  return JsonUtility::Parse(JsonUtility::ReadTextFile(path), path);
}

// Roots join the scene as they are built, so after a throw the earlier ones are still in it. A
// caller that must keep its scene intact builds into a separate one first, as LoadFileScene does.
void SceneSerializer::BuildScene(const nlohmann::json& doc, Scene& scene, const std::string& source) {
  BuildState st;
  st.source = source;
  // A reference may name an object further down the file, so none can be resolved while objects
  // are still being made.
  st.ctx.deferReferences = true;
  RootIndex roots;
  st.ctx.findObject = [&roots](const std::string& path) { return roots.Find(path); };
  try {
    if (!doc.is_object()) st.ctx.Fail("a scene object");
    auto it = doc.find("objects");
    if (it == doc.end() || !it->is_array()) st.ctx.Fail("an \"objects\" array");
    st.ctx.path.push_back("objects");
    for (std::size_t i = 0; i < it->size(); ++i) {
      st.ctx.path.push_back(IndexStep(i));
      auto go = BuildObject((*it)[i], st);
      // Taken before the move, since `go` is empty afterwards.
      GameObject& ref = *go;
      scene.AddRoot(std::move(go));
      ref.SetSceneRecursive(&scene);
      roots.Add(&ref);
      st.ctx.path.pop_back();
    }
    st.ctx.path.pop_back();
    Finish(st);
  } catch (const JsonError& e) {
    RethrowNamingSource(e, source);
  }
}

std::unique_ptr<GameObject> SceneSerializer::BuildTemplate(const nlohmann::json& doc, const std::string& source) {
  // A template's levels count from its own root wherever it is first asked for; where it is
  // placed, its height is added to the depth there.
  struct OwnDepth {
    // A template first needed at depth 5 starts from 0, and the 5 is put back on return or throw.
    int outer = std::exchange(tBuildDepth, 0);
    ~OwnDepth() { tBuildDepth = outer; }
  } ownDepth;
  BuildState st;
  st.source = source;
  st.ctx.deferReferences = true;
  RootIndex roots;
  st.ctx.findObject = [&roots](const std::string& path) { return roots.Find(path); };
  try {
    auto go = BuildObject(doc, st);
    // The only root, so references inside a template are looked up in its own tree, with paths
    // that start at the root's name.
    roots.Add(go.get());
    Finish(st);
    return go;
  } catch (const JsonError& e) {
    RethrowNamingSource(e, source);
  }
}

// Not meant for reading back: "position" comes from t.position() here, while BuildObject takes
// that key as local, and component values sit under "fields" instead of beside "type".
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
  // Starts at 1 because slot 0 is the Transform, already written above.
  for (std::size_t i = 1; i < go.components().size(); ++i) {
    const Component& c = *go.components()[i];
    nlohmann::json cj;
    cj["type"] = c.descriptor().name;
    if (auto* b = dynamic_cast<const Behaviour*>(&c)) cj["enabled"] = b->enabled();
    nlohmann::json fields = nlohmann::json::object();
    c.descriptor().WriteFields(fields, c, wctx);
    // Runs after WriteFields on the same object, so a component can add run-time state to its
    // reflected fields.
    c.DumpState(fields);
    cj["fields"] = std::move(fields);
    comps.push_back(std::move(cj));
  }
  auto& children = j["children"] = nlohmann::json::array();
  for (auto& child : go.children()) children.push_back(DumpObject(*child));
  return j;
}

nlohmann::json SceneSerializer::DumpRun(Runtime& runtime) {
  nlohmann::json j;
  j["frame"] = Time::frameCount();
  j["time"] = Time::timeAsDouble();
  j["unscaledTime"] = Time::unscaledTime();
  j["scene"] = Dump(runtime.activeScene());
  j["persistent"] = Dump(runtime.persistentScene());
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

// Leaves out values equal to those of a new object, such as layer 0 or scale one, since
// BuildObject keeps its defaults for absent keys. No "template" key is written, so an object
// cloned from a template comes out in full.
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
  // A component is written as the path of its GameObject, and an object that is neither becomes
  // null. For a target below `top`, names are put in front on the way up: "Eye", "Body/Eye", then
  // "Minion/Body/Eye", where the walk stops at `top`.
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
      // Reading leaves the switch alone when the key is absent, so only the disabled state needs
      // writing.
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
