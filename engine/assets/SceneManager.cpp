/*
 * Keeps one table of build indices and replaces the active scene of the current Runtime with what
 * an index or a file path names. Queued and immediate loads by index meet in LoadEntry, which
 * passes a registered builder straight to Load or sends a file through LoadFileScene. Both routes
 * end in Load, which resets, fills and activates the scene between the unloaded and loaded events.
 * A queued load logs a JsonError, while an immediate one lets it reach the caller.
 */
#include "engine/assets/SceneManager.h"

#include <filesystem>
#include <map>

#include "engine/assets/Assets.h"
#include "engine/assets/SceneSerializer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

struct Entry {
  std::string file;
  std::string name;
  std::function<void(Scene&)> build;
};

struct State {
  std::map<int, Entry> entries;
  Event<Scene&, LoadSceneMode> loaded;
  Event<Scene&> unloaded;
};

State& S() {
  static State s;
  return s;
}

// Cuts at the first dot, so "scenes/Level1.scene.json" gives "Level1"; a name without a dot is
// kept whole.
std::string NameOfFile(const std::string& file) {
  std::string stem = std::filesystem::path(file).filename().string();
  return stem.substr(0, stem.find('.'));
}

// A path that exists from the working directory is used before the content root is tried.
std::string Resolve(const std::string& file) {
  std::filesystem::path p(file);
  if (p.is_absolute() || std::filesystem::exists(p)) return file;
  return (std::filesystem::path(Assets::ContentRoot()) / p).string();
}

void Load(int buildIndex, const std::string& name, const std::function<void(Scene&)>& fill) {
  Runtime& rt = Runtime::Current();
  // Raised before the reset, so handlers still receive the outgoing scene.
  S().unloaded.Invoke(rt.activeScene());
  Scene& scene = rt.ResetActiveScene(name, buildIndex);
  fill(scene);
  rt.ActivateScene(scene);
  S().loaded.Invoke(scene, LoadSceneMode::Single);
}

// Builds the new scene aside first, so that a malformed file leaves the running scene alone.
void LoadFileScene(const std::string& path, int buildIndex, const std::string& fallbackName) {
  nlohmann::json doc = SceneSerializer::ReadFile(path);
  std::string name = doc.is_object() && doc.contains("name") && doc["name"].is_string() ? doc["name"].get<std::string>()
                                                                                       : fallbackName;
  auto staging = std::make_unique<Scene>(name, buildIndex);
  // Not running, so nothing wakes while it is only being staged.
  staging->MarkNotRunning();
  SceneSerializer::BuildScene(doc, *staging, path);
  Load(buildIndex, name, [&](Scene& scene) {
    scene.SetPath(path);
    // All at once: taking roots off the front one by one costs a move of every later root.
    for (auto& owned : staging->TakeRoots()) {
      GameObject& go = *owned;
      scene.AddRoot(std::move(owned));
      // Staging dies when LoadFileScene returns, so the whole subtree must point at the live scene
      // by then.
      go.SetSceneRecursive(&scene);
    }
  });
}

void LoadEntry(int buildIndex) {
  auto it = S().entries.find(buildIndex);
  if (it == S().entries.end()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded because it is not in the build list");
    return;
  }
  // A copy, because the builder or an event handler may change the table during the load and
  // invalidate the iterator.
  Entry entry = it->second;
  if (entry.build) {
    Load(buildIndex, entry.name, entry.build);
    return;
  }
  std::string path = Resolve(entry.file);
  LoadFileScene(path, buildIndex, entry.name);
}

}  // namespace

void SceneManager::SetBuildScenes(std::vector<std::string> files) {
  // Replaces indices 0 to n-1 only; entries at higher indices stay until ClearBuildScenes.
  for (std::size_t i = 0; i < files.size(); ++i) S().entries[static_cast<int>(i)] = {files[i], NameOfFile(files[i]), nullptr};
}

void SceneManager::RegisterScene(int buildIndex, std::string name, std::function<void(Scene&)> build) {
  S().entries[buildIndex] = {"", std::move(name), std::move(build)};
}

void SceneManager::ClearBuildScenes() { S().entries.clear(); }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().entries.size()); }

Scene& SceneManager::GetActiveScene() { return Runtime::Current().activeScene(); }

void SceneManager::LoadScene(int buildIndex) {
  // The index is looked up when the request runs, not here. No caller is left to catch an
  // exception by then, so a bad file becomes a log line.
  Runtime::Current().RequestSceneLoad([buildIndex] {
    try {
      LoadEntry(buildIndex);
    } catch (const JsonError& e) {
      Log::Error(e.what());
    }
  });
}

void SceneManager::LoadScene(std::string_view name) {
  // The map is walked in index order, so of two scenes with the same name the lower index loads.
  for (auto& [index, entry] : S().entries)
    if (entry.name == name) {
      LoadScene(index);
      return;
    }
  Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
}

void SceneManager::LoadSceneNow(int buildIndex) { LoadEntry(buildIndex); }

void SceneManager::LoadSceneFile(const std::string& path, int buildIndex) { LoadFileScene(path, buildIndex, NameOfFile(path)); }

Event<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() { return S().loaded; }
Event<Scene&>& SceneManager::sceneUnloaded() { return S().unloaded; }

}  // namespace engine
