/*
 * Turns the names in a controller into indices and loads controllers from JSON. A static
 * initializer registers a loader that reads the fields by reflection, names the object and then
 * calls Prepare. Prepare sorts the curve keys and fills in clip, destination, parameter and
 * default state indices by linear lookups that give -1 for an unknown name. The indices are
 * positions in the vectors, so adding, removing or reordering entries leaves them stale until
 * Prepare runs again.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/assets/SceneSerializer.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

std::string Label(const AnimatorController& c) {
  return "animator controller '" + (c.name().empty() ? std::string("(unnamed)") : c.name()) + "'";
}

}  // namespace

void AnimatorController::Prepare() {
  const std::string label = Label(*this);
  // The sort is stable, so keys with equal times keep their file order: times 1, 0, 1 become 0
  // followed by the two 1s as written.
  for (auto& clip : clips)
    for (auto& curve : clip.curves)
      std::stable_sort(curve.keys.begin(), curve.keys.end(),
                       [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });

  auto findClip = [this](std::string_view name) {
    for (std::size_t i = 0; i < clips.size(); ++i)
      if (clips[i].name == name) return static_cast<int>(i);
    return -1;
  };
  auto resolve = [&](AnimatorStateTransition& t, const std::string& from) {
    t.destinationIndex = FindState(t.destination);
    if (t.destinationIndex < 0)
      Log::Warning(label + ": transition from " + from + " to unknown state '" + t.destination + "'");
    for (auto& c : t.conditions) {
      c.parameterIndex = FindParameter(c.parameter);
      if (c.parameterIndex < 0)
        Log::Warning(label + ": transition from " + from + " tests unknown parameter '" + c.parameter + "'");
    }
    if (!t.hasExitTime && t.conditions.empty())
      Log::Warning(label + ": transition from " + from + " to '" + t.destination +
                   "' has neither conditions nor an exit time and is never taken");
  };

  for (std::size_t i = 0; i < states.size(); ++i) {
    auto& s = states[i];
    // Each state is compared with those before it, so a name used three times logs three warnings.
    // Duplicates stay in the list, but FindState returns the first, so no transition reaches the
    // later ones.
    for (std::size_t k = 0; k < i; ++k)
      if (states[k].name == s.name) Log::Warning(label + ": two states named '" + s.name + "'");
    s.clipIndex = s.clip.empty() ? -1 : findClip(s.clip);
    if (!s.clip.empty() && s.clipIndex < 0)
      Log::Warning(label + ": state '" + s.name + "' plays unknown clip '" + s.clip + "'");
  }
  for (auto& s : states)
    for (auto& t : s.transitions) resolve(t, "'" + s.name + "'");
  for (auto& t : anyStateTransitions) resolve(t, "any state");

  // Computed afresh on each call, so no index survives from before an edit; -1 remains only when
  // there are no states.
  defaultIndex_ = states.empty() ? -1 : 0;
  if (!defaultState.empty()) {
    int d = FindState(defaultState);
    if (d < 0) Log::Warning(label + ": unknown default state '" + defaultState + "'; using the first state");
    else defaultIndex_ = d;
  }
  prepared_ = true;
}

int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

const AnimationClip* AnimatorController::ClipOf(int state) const {
  // Both indices are range-checked, so -1 gives null, and so does a clipIndex past the end after
  // clips were removed.
  if (state < 0 || state >= static_cast<int>(states.size())) return nullptr;
  int c = states[state].clipIndex;
  return c >= 0 && c < static_cast<int>(clips.size()) ? &clips[c] : nullptr;
}

std::unique_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j) {
  auto c = std::make_unique<AnimatorController>();
  ReadContext ctx;
  TypeRegistry::Of<AnimatorController>().ReadFields(j, *c, ctx);
  return c;
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::AnimatorController)

namespace {
[[maybe_unused]] const bool controllerLoaderRegistered = [] {
  engine::Assets::RegisterLoader(".controller.json", [](const std::string& path) -> std::unique_ptr<engine::Object> {
    try {
      auto c = engine::AnimatorController::FromJson(engine::SceneSerializer::ReadFile(path));
      // Named after the file's key before Prepare, so that its warnings say which controller.
      std::string file = path.substr(path.find_last_of('/') + 1);
      // Without a slash, npos + 1 wraps to 0 and the whole path is used.
      // "content/ui/Menu.controller.json" gives "Menu".
      c->SetName(file.substr(0, file.find('.')));
      c->Prepare();
      return c;
    } catch (const engine::JsonError& e) {
      // The path is put in front only when the message does not already begin with it.
      engine::Log::Error(std::string(e.what()).rfind(path, 0) == 0 ? e.what() : path + ": " + e.what());
      return nullptr;
    }
  });
  return true;
}();
}  // namespace
