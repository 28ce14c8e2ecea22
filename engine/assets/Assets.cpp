#include "engine/assets/Assets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/assets/SceneSerializer.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// With 64 templates already in progress, a request for one more throws.
constexpr std::size_t kMaxTemplateNesting = 64;

struct Registry {
  std::string root;
  bool rootSet = false;  // the empty root is a real one on Android (the APK's assets)
  bool indexed = false;
  std::map<std::string, std::string, std::less<>> files;  // key -> path
  std::map<std::string, std::unique_ptr<Object>, std::less<>> assets;
  std::unique_ptr<Scene> templateScene;
  // The template scene owns these objects. A Ref can outlive its object, so LoadTemplate tests it
  // before use.
  std::map<std::string, Ref<GameObject>, std::less<>> templates;
  std::vector<std::pair<std::string, std::function<std::unique_ptr<GameObject>(std::string_view)>>> builders;
  std::map<std::string, std::function<std::unique_ptr<Object>(const std::string&)>> loaders;
  std::vector<std::unique_ptr<Object>> adopted;
  std::vector<std::string> building;  // templates being built, outermost first
  std::string firstLoadError;
  unsigned generation = 0;
};

// Never destroyed: tearing templates down during exit would run component code after the
// engine's other statics have gone. What it holds stays reachable, so leak checks stay quiet.
Registry& R() {
  static Registry* r = new Registry;
  return *r;
}

// Found once: the executable does not move while it runs.
const std::string& DefaultRoot() {
  static const std::string root = Files::FindContentRoot();
  return root;
}

void Index() {
  auto& r = R();
  if (r.indexed) return;
  // The folder is listed once per content root; files added later are not seen until
  // SetContentRoot resets this flag.
  r.indexed = true;
  if (!r.rootSet) r.root = DefaultRoot();
  for (const std::string& relative : Files::List(r.root)) {
    std::string file = fs::path(relative).filename().string();
    std::string key = file.substr(0, file.find('.'));
    auto path = Files::Join(r.root, relative);
    // A name that starts with a dot has an empty key and is left out.
    if (key.empty() || relative == Files::kIndexFile || !path) continue;
    // emplace keeps the entry already there, so of "a/Menu.asset.json" and "b/Menu.template.json"
    // the one listed first wins, whatever its extension.
    if (!r.files.emplace(key, *path).second)
      Log::Warning("content: two files for the key '" + key + "'; using " + r.files[key]);
  }
}

void NoteLoadError(const std::string& line) {
  Log::Error(line);
  // Later errors are only logged; the first one stays until Clear.
  if (R().firstLoadError.empty()) R().firstLoadError = line;
}

std::string ExtensionOf(const std::string& path) {
  std::string file = fs::path(path).filename().string();
  // The first dot is used because the standard extension() would give ".json" for
  // "Menu.template.json", and loaders are chosen by the full ".template.json".
  auto dot = file.find('.');
  return dot == std::string::npos ? "" : file.substr(dot);
}

}  // namespace

void Assets::SetContentRoot(std::string dir) {
  auto& r = R();
  ++r.generation;
  r.root = std::move(dir);
  r.rootSet = true;
  // Only the key index is dropped here. Assets and templates already loaded stay cached until
  // Clear.
  r.indexed = false;
  r.files.clear();
}

std::string Assets::ShippedContentRoot() { return DefaultRoot(); }

const std::string& Assets::ContentRoot() {
  Index();
  return R().root;
}

bool Assets::ReadContent(std::string_view relative, std::string& bytes, std::string* error) {
  std::string why;
  auto path = Files::Join(ContentRoot(), relative);
  if (!path) why = "content: '" + std::string(relative) + "' is outside the content folder; refused";
  else if (Files::Read(*path, bytes, why)) return true;
  else why = *path + ": " + why;
  // A caller that passes `error` gets the message there and nothing is logged.
  if (error) *error = why;
  else Log::Error(why);
  return false;
}

std::string Assets::PathOf(std::string_view key) {
  Index();
  auto it = R().files.find(key);
  return it == R().files.end() ? std::string() : it->second;
}

Scene& Assets::TemplateScene() {
  auto& r = R();
  if (!r.templateScene) {
    r.templateScene = std::make_unique<Scene>("Templates", -1);
    r.templateScene->loaded_ = false;
  }
  return *r.templateScene;
}

unsigned Assets::Generation() { return R().generation; }

void Assets::RegisterTemplate(std::string key, std::unique_ptr<GameObject> root) {
  auto& r = R();
  ++r.generation;
  Scene& scene = TemplateScene();
  GameObject& ref = *root;
  scene.AddRoot(std::move(root));
  ref.SetSceneRecursive(&scene);
  // The old template is destroyed at once, so raw pointers obtained for this key earlier become
  // invalid.
  if (auto old = r.templates.find(key); old != r.templates.end() && old->second) {
    GameObject* previous = old->second.get();
    Object::DestroyImmediate(previous);
  }
  r.templates[key] = &ref;
}

// Gives null for both kinds of failure: an unknown key is a warning, while a JsonError is also
// recorded as a load error. LoadTemplate lets that exception through to its caller.
GameObject* Assets::Template(std::string_view key) {
  try {
    if (GameObject* t = LoadTemplate(key)) return t;
    Log::Warning("no template '" + std::string(key) + "'");
  } catch (const JsonError& e) {
    NoteLoadError(e.what());
  }
  return nullptr;
}

std::string Assets::FirstLoadError() { return R().firstLoadError; }

GameObject* Assets::LoadTemplate(std::string_view key) {
  auto& r = R();
  // A Ref whose object has been destroyed counts as missing, and the template is built again.
  if (auto it = r.templates.find(key); it != r.templates.end() && it->second) return it->second.get();
  // A template being built that is asked for again includes itself, directly or through
  // others: building it would never end.
  if (std::find(r.building.begin(), r.building.end(), key) != r.building.end()) {
    // With A and B in progress and A requested again, the message shows "A -> B -> A".
    std::string chain;
    for (auto& k : r.building) chain += k + " -> ";
    throw JsonError("it includes itself (" + chain + std::string(key) + ")");
  }
  // Templates that include others, that include others...: each waits on the stack for the
  // next, so their chain is bounded like the objects in one file.
  if (r.building.size() >= kMaxTemplateNesting)
    throw JsonError("templates include each other more than " + std::to_string(kMaxTemplateNesting) + " deep");
  r.building.emplace_back(key);
  // Pops the key on every way out, exceptions included. Otherwise a failed build would leave its
  // key behind, and the next request for it would be reported as including itself.
  struct Done {
    std::vector<std::string>& building;
    ~Done() { building.pop_back(); }
  } done{r.building};
  // Builders run in order of registration and take precedence over files. One that returns null
  // passes the key on to the next match and finally to the file.
  for (auto& [prefix, build] : r.builders)
    if (key.substr(0, prefix.size()) == prefix) {
      if (auto root = build(key)) {
        GameObject* raw = root.get();
        RegisterTemplate(std::string(key), std::move(root));
        return raw;
      }
    }
  std::string path = PathOf(key);
  if (path.empty() || ExtensionOf(path) != ".template.json") return nullptr;
  auto root = SceneSerializer::BuildTemplate(SceneSerializer::ReadFile(path), path);
  GameObject* raw = root.get();
  RegisterTemplate(std::string(key), std::move(root));
  return raw;
}

void Assets::RegisterAsset(std::string key, std::unique_ptr<Object> asset) {
  ++R().generation;
  // A name the asset already has is kept, unlike in LoadObject, which names the object after its
  // key.
  if (asset && asset->name().empty()) asset->SetName(key);
  R().assets[std::move(key)] = std::move(asset);
}

Object* Assets::LoadObject(std::string_view key) {
  auto& r = R();
  if (auto it = r.assets.find(key); it != r.assets.end()) return it->second.get();
  std::string path = PathOf(key);
  if (path.empty()) {
    Log::Warning("no asset '" + std::string(key) + "'");
    return nullptr;
  }
  std::string ext = ExtensionOf(path);
  std::unique_ptr<Object> obj;
  // An asset's own references load with it, after it is registered (two assets may name each
  // other): a definition read with the scene brings its clips and sprites along.
  ReadContext ctx;
  ctx.deferReferences = true;
  if (ext == ".asset.json") {
    // {"type": "SkinDefinition", "fields": {...}}; the fields may also stand at the top level.
    try {
      nlohmann::json doc = SceneSerializer::ReadFile(path);
      if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string())
        throw JsonError(path + ": expected an object with a \"type\"");
      const TypeDescriptor* d = TypeRegistry::Find(doc["type"].get<std::string>());
      if (!d || !d->create) throw JsonError(path + ": unknown asset type '" + doc["type"].get<std::string>() + "'");
      obj = d->create();
      d->ReadFields(doc.contains("fields") ? doc["fields"] : doc, *obj, ctx);
      obj->OnFieldsChanged();
    } catch (const JsonError& e) {
      NoteLoadError(std::string(e.what()).rfind(path, 0) == 0 ? e.what() : path + ": " + e.what());
      return nullptr;
    }
  } else if (auto l = r.loaders.find(ext); l != r.loaders.end()) {
    obj = l->second(path);
  } else if (ext == ".template.json") {
    return Template(key);
  }
  if (!obj) {
    Log::Warning("asset '" + std::string(key) + "' could not be loaded from " + path);
    return nullptr;
  }
  obj->SetName(std::string(key));
  Object* raw = obj.get();
  r.assets[std::string(key)] = std::move(obj);
  for (auto& resolve : ctx.deferred) resolve();
  return raw;
}

bool Assets::Exists(std::string_view key) {
  auto& r = R();
  if (r.assets.count(key) || r.templates.count(key)) return true;
  // The builder is not run: true means that a prefix matches, not that a load will succeed.
  for (auto& [prefix, build] : r.builders)
    if (key.substr(0, prefix.size()) == prefix) return true;
  return !PathOf(key).empty();
}

void Assets::RegisterTemplateBuilder(std::string prefix, std::function<std::unique_ptr<GameObject>(std::string_view)> build) {
  ++R().generation;
  R().builders.emplace_back(std::move(prefix), std::move(build));
}

void Assets::RegisterLoader(std::string extension, std::function<std::unique_ptr<Object>(const std::string&)> load) {
  ++R().generation;
  R().loaders[std::move(extension)] = std::move(load);
}

// Holds an object that has no key until Release or Clear. The reference survives growth of the
// vector, which stores pointers.
Object& Assets::Adopt(std::unique_ptr<Object> obj) {
  Object& ref = *obj;
  R().adopted.push_back(std::move(obj));
  return ref;
}

void Assets::Release(const Object* obj) {
  std::erase_if(R().adopted, [obj](auto& p) { return p.get() == obj; });
}

// Empties the caches but keeps the content root, file index, builders and loaders. Templates are
// destroyed while the assets still exist, so component teardown can still reach them. The loop
// relies on DestroyImmediate removing the root from the scene's list.
void Assets::Clear() {
  auto& r = R();
  ++r.generation;
  r.templates.clear();
  if (r.templateScene) {
    while (!r.templateScene->roots().empty()) Object::DestroyImmediate(r.templateScene->roots().back().get());
  }
  r.assets.clear();
  r.adopted.clear();
  r.firstLoadError.clear();
}

// Keys come out in sorted order, since the index is a std::map.
std::vector<std::string> Assets::Keys(std::string_view folder) {
  Index();
  std::vector<std::string> out;
  for (auto& [key, path] : R().files) {
    if (!folder.empty()) {
      // Only the first path component below the root is compared: "ui/menus/A.asset.json" belongs
      // to "ui", not to "menus".
      fs::path rel = fs::relative(path, R().root);
      if (rel.begin() == rel.end() || rel.begin()->string() != folder) continue;
    }
    out.push_back(key);
  }
  return out;
}

void AsyncLoader::Enqueue(std::function<void()> completion) { MainThreadDispatcher::Post(std::move(completion)); }

// This is the dispatcher's own count, so it is not limited to work that came through Enqueue.
std::size_t AsyncLoader::Pending() { return MainThreadDispatcher::Pending(); }

}  // namespace engine
