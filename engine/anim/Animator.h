#pragma once
// Plays an AnimatorController on its object: one layer, instant transitions, curves written
// straight to the bound properties (see AnimationClip.h for what a curve can drive).
//
// Scene form: {"type": "Animator", "controller": "Fader", "enabled": false,
//              "updateMode": "UnscaledTime", "speed": 1, "keepStateOnDisable": false}
//
// Time: each Update advances the current state by deltaTime (Normal), unscaledDeltaTime
// (UnscaledTime) or, for AnimatePhysics, fixedDeltaTime in every physics step; times `speed`
// and the state's own speed. A disabled animator does not advance. Enabling it (again) starts
// the default state from time 0 unless keepStateOnDisable is set. Parameters keep their values
// across disable and enable, so a trigger set before the animator is enabled is still seen.
//
// normalizedTime is the time in the state over the clip's length: its integer part counts
// loops, and it goes on growing past 1 at the end of a clip that does not loop (the clip holds
// its last frame). An empty state counts as a clip of 1 second.
//
// Runs late in the Update phase, so that parameters set by behaviours' Update take effect in
// the same frame and routines resumed after Update see the new state.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/NamedEnumCodec.h"
#include "engine/assets/Assets.h"
#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {

enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };
inline constexpr std::array<EnumName<AnimatorUpdateMode>, 3> kAnimatorUpdateModeNames{{
    {AnimatorUpdateMode::Normal, "Normal"},
    {AnimatorUpdateMode::AnimatePhysics, "AnimatePhysics"},
    {AnimatorUpdateMode::UnscaledTime, "UnscaledTime"},
}};
template <>
struct Codec<AnimatorUpdateMode> : NamedEnumCodec<AnimatorUpdateMode, kAnimatorUpdateModeNames> {};

struct AnimatorStateInfo {
  std::string name;            // empty when the animator plays nothing
  float normalizedTime = 0.0f;
  float length = 0.0f;         // seconds of the state's clip
  float speed = 1.0f;          // the state's speed
  bool loop = false;
  bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

class Animator : public MonoBehaviour {
 public:
  static constexpr int ExecutionOrder = 10000;

  Animator();
  ~Animator() override;

  // The controller: an asset key in scene files, or one built in code.
  AnimatorController* runtimeAnimatorController() const { return controller_.get(); }
  void SetController(AnimatorController* controller);

  // Parameters. An unknown name logs a warning (once per name) and does nothing.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Jumps to a state at once (layer -1 or 0: the only layer). Unknown names log a warning.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // Transitions switch at once, so there is never a next state.
  bool IsInTransition(int /*layer*/) const { return false; }
  int layerCount() const { return 1; }

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
  bool keepStateOnDisable() const { return keepStateOnDisable_; }
  void SetKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

  // Looks the animated objects up again and restarts the default state; parameters go back
  // to the controller's defaults.
  void Rebind();
  // True once a controller is bound and a state is playing.
  bool isInitialized() const { return state_ >= 0; }
  // Advances by `seconds` of animation time now (before speed), as one update does.
  void Update(float seconds);

  // Clip events passed by the current state, in time order.
  Event<const AnimationEvent&>& animationEvent() { return animationEvent_; }

  static void Reflect(TypeInfo<Animator>& t) {
    t.Field("controller", &Animator::controller_)
        .Field("speed", &Animator::speed_)
        .Field("updateMode", &Animator::updateMode_)
        .Field("keepStateOnDisable", &Animator::keepStateOnDisable_);
  }

  void OnFieldsChanged() override;
  void DumpState(nlohmann::json& out) const override;

 protected:
  void OnEnable() override;
  void PrepareForPlay() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  struct Bindings;
  struct ParameterValue {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };

  AnimatorController* Bound();  // the controller, with parameters and bindings made for it
  void Bind(AnimatorController* c);
  void ResetParameters(const AnimatorController& c);
  void EnterState(int state, double normalizedTime);
  void Step(double dt);
  // Moves the state's time on; returns the normalised time before and after.
  std::pair<double, double> Advance(const AnimatorController& c, double dt);
  bool TryTransitions(const AnimatorController& c, double prevNormalized, double normalized);
  bool ConditionsHold(const AnimatorController& c, const AnimatorStateTransition& t) const;
  void ConsumeTriggers(const AnimatorController& c, const AnimatorStateTransition& t);
  void CollectEvents(const AnimationClip& clip, double from, double to, bool inclusiveStart);
  void FireEvents();
  void ResolveClip(const AnimatorController& c, int clipIndex);
  void Apply(const AnimatorController& c);
  double StateLength(const AnimatorController& c, int state) const;
  int ParameterIndex(std::string_view name, AnimatorControllerParameterType type, const char* op) const;
  void WarnOnce(const std::string& text) const;

  AssetRef<AnimatorController> controller_;
  float speed_ = 1.0f;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  bool keepStateOnDisable_ = false;

  Ref<AnimatorController> boundController_;
  std::string missingKey_;
  std::vector<ParameterValue> params_;
  int state_ = -1;
  double time_ = 0.0;         // seconds into the state (state speed applied)
  bool freshState_ = false;   // entered and not advanced since
  std::unique_ptr<Bindings> bindings_;
  std::vector<AnimationEvent> pendingEvents_;  // passed this step, raised after the pose is applied
  mutable std::vector<std::string> warned_;
  Event<const AnimationEvent&> animationEvent_;
};

}  // namespace engine
