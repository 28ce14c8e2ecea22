#pragma once
// A state machine of clips, shared by the animators that play it. Content files:
// "content/**/<Key>.controller.json" holds the fields below at the top level; the same fields
// also load from an "<Key>.asset.json" with {"type": "AnimatorController", "fields": {...}}.
//
//   {
//     "parameters": [ {"name": "FadeOut", "type": "Trigger"},
//                     {"name": "isRunning", "type": "Bool", "bool": false},
//                     {"name": "speed", "type": "Float", "float": 1} ],
//     "defaultState": "FadeIn",            // the first state when empty
//     "states": [
//       {"name": "FadeIn", "clip": "FadeIn", "speed": 1,
//        "transitions": [ {"to": "Idle", "hasExitTime": true, "exitTime": 1} ]},
//       {"name": "Idle"},                  // no clip: an empty state of 1 second
//       {"name": "FadeOut", "clip": "FadeOut"} ],
//     "anyStateTransitions": [
//       {"to": "FadeOut", "conditions": [ {"parameter": "FadeOut", "mode": "If"} ]} ],
//     "clips": [
//       {"name": "FadeIn", "length": 1, "loop": false,
//        "curves": [ {"path": "Image", "property": "alpha", "keys": [[0, 1], [1, 0]]} ],
//        "events": [ {"time": 1, "function": "OnFadeComplete", "int": 0} ]} ]
//   }
//
// Transitions: all conditions must hold ("If"/"IfNot" on bools and triggers, "Greater",
// "Less", "Equals", "NotEqual" against "threshold" on floats and ints). With "hasExitTime" the
// transition also waits for the state's normalised time to reach "exitTime" (below 1: checked
// once per loop at that point; from 1 on: any time after it). A transition without exit time
// needs at least one condition. Triggers a transition tests are consumed when it is taken.
// Transitions switch at once: "duration" is read and kept but no crossfade is blended; the
// destination starts at "offset" (normalised). Any-state transitions are tested first.
#include <array>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/NamedEnumCodec.h"
#include "engine/assets/Assets.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
inline constexpr std::array<EnumName<AnimatorControllerParameterType>, 4> kAnimatorParameterTypeNames{{
    {AnimatorControllerParameterType::Float, "Float"},
    {AnimatorControllerParameterType::Int, "Int"},
    {AnimatorControllerParameterType::Bool, "Bool"},
    {AnimatorControllerParameterType::Trigger, "Trigger"},
}};
template <>
struct Codec<AnimatorControllerParameterType>
    : NamedEnumCodec<AnimatorControllerParameterType, kAnimatorParameterTypeNames> {};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };
inline constexpr std::array<EnumName<AnimatorConditionMode>, 6> kAnimatorConditionModeNames{{
    {AnimatorConditionMode::If, "If"},
    {AnimatorConditionMode::IfNot, "IfNot"},
    {AnimatorConditionMode::Greater, "Greater"},
    {AnimatorConditionMode::Less, "Less"},
    {AnimatorConditionMode::Equals, "Equals"},
    {AnimatorConditionMode::NotEqual, "NotEqual"},
}};
template <>
struct Codec<AnimatorConditionMode> : NamedEnumCodec<AnimatorConditionMode, kAnimatorConditionModeNames> {};

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;

  static void Reflect(TypeInfo<AnimatorControllerParameter>& t) {
    t.Field("name", &AnimatorControllerParameter::name)
        .Field("type", &AnimatorControllerParameter::type)
        .Field("float", &AnimatorControllerParameter::defaultFloat)
        .Field("int", &AnimatorControllerParameter::defaultInt)
        .Field("bool", &AnimatorControllerParameter::defaultBool);
  }
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
  int parameterIndex = -1;  // set by Prepare

  static void Reflect(TypeInfo<AnimatorCondition>& t) {
    t.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
  }
};

struct AnimatorStateTransition {
  std::string destination;
  bool hasExitTime = false;
  float exitTime = 1.0f;
  float duration = 0.0f;
  float offset = 0.0f;
  bool canTransitionToSelf = true;  // any-state transitions only
  std::vector<AnimatorCondition> conditions;
  int destinationIndex = -1;  // set by Prepare

  static void Reflect(TypeInfo<AnimatorStateTransition>& t) {
    t.Field("to", &AnimatorStateTransition::destination)
        .Field("hasExitTime", &AnimatorStateTransition::hasExitTime)
        .Field("exitTime", &AnimatorStateTransition::exitTime)
        .Field("duration", &AnimatorStateTransition::duration)
        .Field("offset", &AnimatorStateTransition::offset)
        .Field("canTransitionToSelf", &AnimatorStateTransition::canTransitionToSelf)
        .Field("conditions", &AnimatorStateTransition::conditions);
  }
};

struct AnimatorState {
  std::string name;
  std::string clip;  // a clip of the controller by name; empty for an empty state
  float speed = 1.0f;
  std::vector<AnimatorStateTransition> transitions;
  int clipIndex = -1;  // set by Prepare

  static void Reflect(TypeInfo<AnimatorState>& t) {
    t.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("transitions", &AnimatorState::transitions);
  }
};

class AnimatorController : public ScriptableObject {
 public:
  std::vector<AnimatorControllerParameter> parameters;
  std::string defaultState;
  std::vector<AnimatorState> states;
  std::vector<AnimatorStateTransition> anyStateTransitions;
  std::vector<AnimationClip> clips;

  static void Reflect(TypeInfo<AnimatorController>& t) {
    t.Field("parameters", &AnimatorController::parameters)
        .Field("defaultState", &AnimatorController::defaultState)
        .Field("states", &AnimatorController::states)
        .Field("anyStateTransitions", &AnimatorController::anyStateTransitions)
        .Field("clips", &AnimatorController::clips);
  }

  // Resolves names to indices and sorts keys. Animators call it when they take the controller;
  // code that edits a controller afterwards calls it again (and Rebind on its animators).
  // Dangling names are logged once here and behave as missing at run time.
  void Prepare();
  bool prepared() const { return prepared_; }
  void OnFieldsChanged() override { Prepare(); }

  // Lookups; -1 when there is none.
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;
  int defaultStateIndex() const { return defaultIndex_; }
  // The clip of a state, or null for an empty state.
  const AnimationClip* ClipOf(int state) const;

  // Reads the controller JSON form (fields at the top level); throws JsonError.
  static std::unique_ptr<AnimatorController> FromJson(const nlohmann::json& j);

 private:
  bool prepared_ = false;
  int defaultIndex_ = -1;
};

}  // namespace engine
