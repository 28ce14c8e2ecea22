/*
 * Turns JSON keys into keyframes and back, and samples a curve by finding the two keys around a
 * time and blending between them. Sampling needs keys sorted by time and does not check this; the
 * clip's length needs it too, since it takes each curve's last key as its latest.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

void Codec<Keyframe>::Read(const nlohmann::json& j, Keyframe& k, ReadContext& ctx) {
  if (j.is_array()) {
    if (j.size() != 2 || !j[0].is_number() || !j[1].is_number()) ctx.Fail("a key [time, value]");
    k.time = j[0].get<float>();
    k.value = j[1].get<float>();
    return;
  }
  if (!j.is_object()) ctx.Fail("a key [time, value] or {\"time\", \"value\"}");
  // Fields are read into a copy, so k is unchanged if one of them throws. A member that is absent
  // keeps the value k came in with.
  Keyframe out = k;
  if (auto it = j.find("time"); it != j.end()) {
    ctx.path.push_back("time");
    Codec<float>::Read(*it, out.time, ctx);
    ctx.path.pop_back();
  }
  if (auto it = j.find("value"); it != j.end()) {
    ctx.path.push_back("value");
    Codec<float>::Read(*it, out.value, ctx);
    ctx.path.pop_back();
  }
  k = out;
}

void Codec<Keyframe>::Write(nlohmann::json& j, const Keyframe& k, WriteContext&) {
  j = nlohmann::json::array({k.time, k.value});
}

float AnimationCurveBinding::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The returns above leave a time strictly inside the curve, so sorted keys give a next that is
  // neither begin nor end. For keys at 0, 1 and 2, time 1 picks 2 as next and 1 as the key before
  // it.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  float u = (time - a.time) / span;
  switch (interpolation) {
    case CurveInterpolation::Constant:
      return a.value;
    case CurveInterpolation::Smooth:
      // For example, u = 0.25 becomes 0.0625 * 2.5 = 0.156, while 0, 0.5 and 1 stay as they are.
      u = u * u * (3.0f - 2.0f * u);
      break;
    case CurveInterpolation::Linear:
      break;
  }
  return a.value + (b.value - a.value) * u;
}

float AnimationClip::EffectiveLength() const {
  if (length > 0.0f) return length;
  float last = 0.0f;
  for (const auto& c : curves)
    if (!c.keys.empty()) last = std::max(last, c.keys.back().time);
  for (const auto& e : events) last = std::max(last, e.time);
  return last;
}

}  // namespace engine
