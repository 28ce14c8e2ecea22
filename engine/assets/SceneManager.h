#pragma once
// Scenes by build index. A build entry is a scene file under the content root, or a scene built
// in code (tests, tools). LoadScene takes effect at the end of the frame: every object outside the
// persistent scene is destroyed, the scene is built, Awake/OnEnable run, the scene-loaded event is
// raised, and Start runs before the next frame's updates.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Scene;

enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneManager {
 public:
  // Scene files relative to the content root, index 0 first.
  static void SetBuildScenes(std::vector<std::string> files);
  // A scene made by code under a build index (replaces a file entry of that index).
  static void RegisterScene(int buildIndex, std::string name, std::function<void(Scene&)> build);
  static void ClearBuildScenes();
  static int sceneCountInBuildSettings();

  static Scene& GetActiveScene();
  static void LoadScene(int buildIndex);
  static void LoadScene(std::string_view name);
  // Loads at once (start-up, tests). Throws JsonError for a missing or malformed scene file.
  static void LoadSceneNow(int buildIndex);
  // Builds a scene from a document or file at once, outside the build list.
  static void LoadSceneFile(const std::string& path, int buildIndex = -1);

  static Event<Scene&, LoadSceneMode>& sceneLoaded();
  static Event<Scene&>& sceneUnloaded();
};

}  // namespace engine
