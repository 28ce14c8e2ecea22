#pragma once
// Scenes by build index. A build entry is a scene file under the content root, or a scene built
// in code (tests, tools). LoadScene builds the scene aside at once (a malformed file leaves the
// running scene alone) and hands it to the runtime, which swaps it in at the end of the frame:
// every object outside the persistent scene is destroyed, Awake/OnEnable run on the new one, the
// scene-loaded event is raised, and Start runs before the next frame's updates.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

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
