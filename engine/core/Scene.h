#pragma once
// A scene: an ordered list of root objects, which it owns. The persistent scene holds what
// DontDestroyOnLoad moved there; scene loads never clear it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class GameObject;
class Scene;

enum class LoadSceneMode { Single = 0, Additive = 1 };

// Raised by the runtime as it swaps one scene for the next (SceneManager shows them as
// sceneLoaded and sceneUnloaded): the asset layer builds a scene and hands it down; nothing below
// calls back up to it.
struct SceneEvents {
  static Event<Scene&, LoadSceneMode>& loaded();
  static Event<Scene&>& unloaded();
};

class Scene {
 public:
  explicit Scene(std::string name, int buildIndex = -1);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  const std::string& path() const { return path_; }
  void SetPath(std::string p) { path_ = std::move(p); }
  bool isLoaded() const { return loaded_; }
  bool IsPersistent() const { return persistent_; }

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  int rootCount() const { return static_cast<int>(roots_.size()); }
  // A root object by name, or a path "Root/Child".
  GameObject* Find(std::string_view path) const;

  // Engine-internal: a scene built aside (templates, a scene being loaded) never wakes its objects.
  void MarkNotRunning() { loaded_ = false; }
  // Engine-internal: ownership moves of root objects.
  void AddRoot(std::unique_ptr<GameObject> go, int index = -1);
  std::unique_ptr<GameObject> RemoveRoot(GameObject* go);
  // Every root at once, in order (moving a whole built scene over in one step).
  std::vector<std::unique_ptr<GameObject>> TakeRoots() { return std::exchange(roots_, {}); }

  // The active scene first, then the persistent one; what scene-wide queries look through.
  static const std::vector<Scene*>& LoadedScenes();

 private:
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;
  friend class Runtime;
  friend class Object;
  friend class Assets;

  std::string name_;
  std::string path_;
  int buildIndex_ = -1;
  bool loaded_ = true;
  bool persistent_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
