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

// A scene built aside, not running: nothing in it wakes until the runtime takes it.
std::unique_ptr<Scene> Staged(const std::string& name, int buildIndex) {
  auto scene = std::make_unique<Scene>(name, buildIndex);
  scene->MarkNotRunning();
  return scene;
}

std::unique_ptr<Scene> BuildFileScene(const std::string& path, int buildIndex, const std::string& fallbackName) {
  nlohmann::json doc = SceneSerializer::ReadFile(path);
  std::string name = doc.is_object() && doc.contains("name") && doc["name"].is_string() ? doc["name"].get<std::string>()
                                                                                       : fallbackName;
  auto scene = Staged(name, buildIndex);
  scene->SetPath(path);
  SceneSerializer::BuildScene(doc, *scene, path);
  return scene;
}

// Null, with a log line, for an index outside the build list. Throws JsonError for a file that
// cannot be read.
std::unique_ptr<Scene> BuildEntry(int buildIndex) {
  auto it = S().entries.find(buildIndex);
  if (it == S().entries.end()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded because it is not in the build list");
    return nullptr;
  }
  const Entry entry = it->second;
  if (entry.build) {
    auto scene = Staged(entry.name, buildIndex);
    entry.build(*scene);
    return scene;
  }
  return BuildFileScene(Resolve(entry.file), buildIndex, entry.name);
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
  try {
    if (auto scene = BuildEntry(buildIndex)) Runtime::Current().RequestScene(std::move(scene));
  } catch (const JsonError& e) {
    Log::Error(e.what());
  }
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

void SceneManager::LoadSceneNow(int buildIndex) {
  if (auto scene = BuildEntry(buildIndex)) Runtime::Current().AdoptScene(std::move(scene));
}

void SceneManager::LoadSceneFile(const std::string& path, int buildIndex) {
  Runtime::Current().AdoptScene(BuildFileScene(path, buildIndex, NameOfFile(path)));
}

Event<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() { return SceneEvents::loaded(); }
Event<Scene&>& SceneManager::sceneUnloaded() { return SceneEvents::unloaded(); }

}  // namespace engine
