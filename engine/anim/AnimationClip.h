#pragma once
// A clip: keyframed curves, each driving one property of one object below the animator, and
// named events at points in time. Clips are plain data inside an AnimatorController.
//
// A curve names its object by a path relative to the animator's object ("" is the animator's
// own object, "Panel/Image" a grandchild) and its property by one of:
//   "localPosition.x|y|z", "localEulerAngles.x|y|z", "localRotation.x|y|z|w" (quaternion),
//   "localScale.x|y|z",
//   "alpha", "color.r|g|b|a"   the first ColorTarget component on the object,
//   "active"                   the object's active flag (a step curve: on while the value >= 0.5),
//   "<Component>.<field>"      a reflected float, int or bool field of the first component of
//                              that registered type on the object (bool: on while >= 0.5).
#include <array>
#include <string>
#include <vector>

#include "engine/anim/NamedEnumCodec.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

// How a curve moves between two keys. Smooth eases in and out of every key (flat tangents).
enum class CurveInterpolation { Linear = 0, Smooth = 1, Constant = 2 };

inline constexpr std::array<EnumName<CurveInterpolation>, 3> kCurveInterpolationNames{{
    {CurveInterpolation::Linear, "Linear"},
    {CurveInterpolation::Smooth, "Smooth"},
    {CurveInterpolation::Constant, "Constant"},
}};
template <>
struct Codec<CurveInterpolation> : NamedEnumCodec<CurveInterpolation, kCurveInterpolationNames> {};

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
};

// Keys read as {"time": t, "value": v} or, shorter, as [t, v].
template <>
struct Codec<Keyframe> {
  static void Read(const nlohmann::json& j, Keyframe& k, ReadContext& ctx);
  static void Write(nlohmann::json& j, const Keyframe& k, WriteContext& ctx);
  static void Copy(Keyframe& d, const Keyframe& s, RemapContext&) { d = s; }
};

struct AnimationCurveBinding {
  std::string path;
  std::string property;
  CurveInterpolation interpolation = CurveInterpolation::Linear;
  std::vector<Keyframe> keys;  // sorted by time when the controller is prepared

  // The value at `time`; before the first key the first value, after the last the last.
  float Evaluate(float time) const;

  static void Reflect(TypeInfo<AnimationCurveBinding>& t) {
    t.Field("path", &AnimationCurveBinding::path)
        .Field("property", &AnimationCurveBinding::property)
        .Field("interpolation", &AnimationCurveBinding::interpolation)
        .Field("keys", &AnimationCurveBinding::keys);
  }
};

// Raised on the animator (Animator::animationEvent) when its state's time passes `time`.
struct AnimationEvent {
  float time = 0.0f;
  std::string functionName;
  int intParameter = 0;
  float floatParameter = 0.0f;
  std::string stringParameter;

  static void Reflect(TypeInfo<AnimationEvent>& t) {
    t.Field("time", &AnimationEvent::time)
        .Field("function", &AnimationEvent::functionName)
        .Field("int", &AnimationEvent::intParameter)
        .Field("float", &AnimationEvent::floatParameter)
        .Field("string", &AnimationEvent::stringParameter);
  }
};

struct AnimationClip {
  std::string name;
  // Seconds; 0 means "up to the last key or event".
  float length = 0.0f;
  bool loop = false;
  std::vector<AnimationCurveBinding> curves;
  std::vector<AnimationEvent> events;

  // The length in use: `length`, or the time of the last key or event when that is 0.
  float EffectiveLength() const;

  static void Reflect(TypeInfo<AnimationClip>& t) {
    t.Field("name", &AnimationClip::name)
        .Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("curves", &AnimationClip::curves)
        .Field("events", &AnimationClip::events);
  }
};

}  // namespace engine
