#pragma once
// Scene and template files. A scene file is {"name": ..., "objects": [object...]}; a template
// file is one object. An object:
//   {"name": "Player", "tag": "Player", "layer": 12, "active": true,
//    "position": {"x":0,"y":1,"z":0}, "rotation": {"x":0,"y":90,"z":0}, "scale": {...},
//    "components": [{"type": "PlayerController", "enabled": true, "<field>": <value>, ...}],
//    "children": [object...]}
// or an instance of a template with overrides:
//   {"template": "Minion", "name": ..., "position": ..., "components": [{"type": ..., fields}],
//    "children": [extra objects]}
// Rotations are Euler degrees. References to objects are paths from the file's root
// ("GameManager/LevelChanger"); for a template, from the template's root object.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/JsonError.h"

namespace engine {

class GameObject;
class Scene;
class Runtime;

class SceneSerializer {
 public:
  // Deepest nesting of objects a scene or template may have, templates' own levels included.
  static constexpr int kMaxDepth = 256;
  // Most objects one scene or template file may build, the copies of the templates it
  // instantiates included.
  static constexpr std::size_t kMaxObjects = 20000;

  // Builds every object of a scene document into `scene` without waking anything.
  // Throws JsonError naming `source` and the location on a malformed document.
  static void BuildScene(const nlohmann::json& doc, Scene& scene, const std::string& source);
  // Builds one template hierarchy, owned by the caller.
  static std::unique_ptr<GameObject> BuildTemplate(const nlohmann::json& doc, const std::string& source);
  // Reads a whole file; throws JsonError naming the file when it is missing or malformed.
  static nlohmann::json ReadFile(const std::string& path);

  // The run-time picture of a scene: every object with its path, tag, layer, active flags and
  // children, every component with its type, enabled flag, fields and chosen state.
  static nlohmann::json Dump(const Scene& scene);
  static nlohmann::json DumpObject(const GameObject& go);
  // The state of a whole run: frame, clocks, the active and the persistent scene (the game's
  // --dump file, and what a browser test reads from the page).
  static nlohmann::json DumpRun(Runtime& runtime);
  // The file form of an object (used by content builders to write templates).
  static nlohmann::json Serialize(const GameObject& go);
};

}  // namespace engine
