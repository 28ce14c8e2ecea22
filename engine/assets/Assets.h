#pragma once
// The asset registry: templates (object hierarchies that Instantiate copies), data assets and,
// from other modules, sprites, clips and materials, each under a key. Content files are found
// under the content root by key: the file name up to its first dot
// ("templates/Minion.template.json" is "Minion"). Families of templates can come from builders
// registered by key prefix instead of files.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Scene;

// Base of data assets: reflected objects that designers edit.
class ScriptableObject : public Object {
 public:
  // A new instance owned by the registry, freed with Object::Destroy or when the registry clears.
  template <class T>
  static T& CreateInstance();
};

class Assets {
 public:
  static void SetContentRoot(std::string dir);
  static const std::string& ContentRoot();
  // The game's own content folder, whatever root a test set (where fonts always are).
  static std::string ShippedContentRoot();
  // A content file by its path under the content root ("fonts/DejaVuSans.ttf"), whole. A path
  // that leaves the root ("../../etc/passwd") is refused; a missing or cut-short file fails.
  // Either is one log line, or goes to `error` instead when it is given.
  static bool ReadContent(std::string_view relative, std::string& bytes, std::string* error = nullptr);
  // The file of a key, or empty when there is none.
  static std::string PathOf(std::string_view key);

  // A template by key (loaded on first use); null, with one log line, if there is none.
  static GameObject* Template(std::string_view key);
  // The same, for readers that report rather than log: a template that cannot be built (its
  // file malformed, or the template including itself through its children) is a JsonError
  // naming the file and the place; null, without a log line, when the key names no template.
  static GameObject* LoadTemplate(std::string_view key);
  // The first content file (template or data asset) that could not be read since the last
  // Clear, as its one-line error; empty when all read. Such a file is logged and left out at
  // once; runs that must not go on without it (QA runs, the test suite) check this.
  static std::string FirstLoadError();
  // An asset by key, of type T; null if there is none or it is of another type.
  template <class T>
  static T* Load(std::string_view key) {
    if constexpr (std::is_same_v<T, GameObject>) return Template(key);
    else return dynamic_cast<T*>(LoadObject(key));
  }
  static Object* LoadObject(std::string_view key);
  static bool Exists(std::string_view key);

  static void RegisterTemplate(std::string key, std::unique_ptr<GameObject> root);
  static void RegisterAsset(std::string key, std::unique_ptr<Object> asset);
  // Makes templates whose key starts with `prefix` on first use.
  static void RegisterTemplateBuilder(std::string prefix, std::function<std::unique_ptr<GameObject>(std::string_view key)> build);
  // Loads files of one extension (".png", ".wav") into assets.
  static void RegisterLoader(std::string extension, std::function<std::unique_ptr<Object>(const std::string& path)> load);
  // The hidden scene that holds templates: never running, so templates never wake.
  static Scene& TemplateScene();
  // Adopts an object made at run time (ScriptableObject::CreateInstance).
  static Object& Adopt(std::unique_ptr<Object> obj);
  static void Release(const Object* obj);
  // Forgets every loaded asset (tests); builders and loaders stay.
  static void Clear();
  static std::vector<std::string> Keys(std::string_view folder = {});
  // Bumped whenever something is registered, so a failed look-up knows when to try again.
  static unsigned Generation();
};

template <class T>
T& ScriptableObject::CreateInstance() {
  return static_cast<T&>(Assets::Adopt(std::make_unique<T>()));
}

// A reference to an asset by key, resolved on first use. Its JSON form is the key.
template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::string key) : key_(std::move(key)) {}
  AssetRef(const char* key) : key_(key) {}
  AssetRef(T* asset) : cached_(asset) {}

  const std::string& key() const { return key_; }
  T* get() const {
    // A missing key is looked up again only once something new was registered, so a
    // component reading its ref every frame does not log every frame.
    if (!cached_ && !key_.empty() && missedAt_ != Assets::Generation()) {
      cached_ = Assets::Load<T>(key_);
      if (!cached_) missedAt_ = Assets::Generation();
    }
    return cached_.get();
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool empty() const { return key_.empty() && !cached_; }

 private:
  std::string key_;
  mutable Ref<T> cached_;
  mutable unsigned missedAt_ = ~0u;
};

template <class T>
struct Codec<AssetRef<T>> {
  static void Read(const nlohmann::json& j, AssetRef<T>& v, ReadContext& ctx) {
    if (j.is_null()) v = AssetRef<T>();
    else if (j.is_string()) {
      v = AssetRef<T>(j.get<std::string>());
      // A scene or template brings its assets with it: play does not stop to read and parse
      // a file the first time an object that was built with the scene is switched on. Keys
      // that are no asset (yet) stay for the first use to look up, and to report.
      if (ctx.deferReferences)
        ctx.deferred.push_back([&v] {
          if (Assets::Exists(v.key())) v.get();
        });
    } else {
      ctx.Fail("an asset key or null");
    }
  }
  static void Write(nlohmann::json& j, const AssetRef<T>& v, WriteContext&) {
    if (!v.key().empty()) j = v.key();
    else if (T* a = v.get()) j = a->name();
    else j = nullptr;
  }
  static void Copy(AssetRef<T>& d, const AssetRef<T>& s, RemapContext&) { d = s; }
};

// Completion of an asynchronous load comes on a later frame, on the main thread.
template <class T>
class AssetRequest {
 public:
  struct State {
    bool done = false;
    T* asset = nullptr;
    Event<T*> completed;
  };
  AssetRequest() : state_(std::make_shared<State>()) {}
  bool IsDone() const { return state_->done; }
  T* asset() const { return state_->asset; }
  Event<T*>& completed() { return state_->completed; }
  std::shared_ptr<State> state() const { return state_; }

 private:
  std::shared_ptr<State> state_;
};

class AsyncLoader {
 public:
  // Starts loading `key`; `done` runs on a later frame on the main thread with the asset (or null).
  template <class T>
  static AssetRequest<T> LoadAsync(std::string key, std::function<void(T*)> done = nullptr) {
    AssetRequest<T> request;
    auto state = request.state();
    Enqueue([state, key, done]() {
      state->asset = Assets::Load<T>(key);
      state->done = true;
      if (done) done(state->asset);
      state->completed.Invoke(state->asset);
    });
    return request;
  }
  static void Enqueue(std::function<void()> completion);
  static std::size_t Pending();
};

}  // namespace engine
