#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <typeindex>

#include "engine/core/ColorTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

// Length given to states without a clip, so that they still have a normalised time.
constexpr double kEmptyStateLength = 1.0;
// Frame times summed in floats land a hair short of a clip's end; treat that as the end.
constexpr double kTimeSlack = 1e-6;

// Exact comparison on purpose: Apply uses it to tell whether a value must be written and whether
// something else has turned the object since the last write.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// The result serves both as the slot in a track's array and as the component index of the vector
// or quaternion that Apply fills.
int AxisIndex(std::string_view s, bool allowW) {
  if (s == "x") return 0;
  if (s == "y") return 1;
  if (s == "z") return 2;
  if (allowW && s == "w") return 3;
  return -1;
}

int ColorIndex(std::string_view s) {
  if (s == "r") return 0;
  if (s == "g") return 1;
  if (s == "b") return 2;
  if (s == "a") return 3;
  return -1;
}

}  // namespace

// Where each curve of a clip lands. clips runs parallel to the controller's clips, and the
// integers in the tracks index the curves of that clip, with -1 for a channel that no curve
// drives.
struct Animator::Bindings {
  struct TransformTrack {
    Ref<Transform> transform;
    std::array<int, 3> position{-1, -1, -1};
    std::array<int, 3> euler{-1, -1, -1};
    std::array<int, 3> scale{-1, -1, -1};
    std::array<int, 4> quaternion{-1, -1, -1, -1};
    // The Euler angles last written: reading them back from the rotation would fold them
    // into [0, 360) and flip axes, so an animated axis next to a fixed one would jump.
    Vector3 eulerWritten;
    // The rotation read back right after eulerWritten was set. While the transform still has
    // exactly this rotation, eulerWritten describes it and can be continued from.
    Quaternion rotationWritten;
    bool hasEuler = false;
  };
  enum class Kind { Color, Active, Field };
  struct OtherTrack {
    Kind kind = Kind::Active;
    int curve = -1;
    int channel = 3;  // colour channel
    Ref<GameObject> object;
    // For a colour track this refers to the same object as the raw color pointer below, and Apply
    // tests it before using that pointer, which cannot tell that its object is gone.
    Ref<Component> component;
    ColorTarget* color = nullptr;
    const FieldInfo* field = nullptr;
  };
  struct Clip {
    // Set even when some curves found no target. Those are not looked for again until the next
    // bind, so objects added later need a Rebind.
    bool resolved = false;
    std::vector<TransformTrack> transforms;
    std::vector<OtherTrack> others;
  };
  std::vector<Clip> clips;
};

// Constructor and destructor are defined here because unique_ptr needs the complete Bindings type
// to delete it, and the header only declares it.
Animator::Animator() : bindings_(std::make_unique<Bindings>()) {}
Animator::~Animator() = default;

// Keyed by the whole text. The list is not emptied by a rebind, so a problem that recurs every
// frame is logged once in the animator's life.
void Animator::WarnOnce(const std::string& text) const {
  if (std::find(warned_.begin(), warned_.end(), text) != warned_.end()) return;
  warned_.push_back(text);
  Log::Warning("Animator on '" + gameObject().Path() + "': " + text);
}

// Bind leaves no state playing. On an inactive animator it stays that way until OnEnable, which
// enters the default state even with keepStateOnDisable set, because state_ is -1.
void Animator::SetController(AnimatorController* controller) {
  controller_ = AssetRef<AnimatorController>(controller);
  missingKey_.clear();
  if (controller) controller->Prepare();
  Bind(controller);
  if (controller && isActiveAndEnabled()) EnterState(controller->defaultStateIndex(), 0.0);
}

AnimatorController* Animator::Bound() {
  // A key without an asset is looked up once, not every frame.
  const std::string& key = controller_.key();
  AnimatorController* c = nullptr;
  if (key.empty() || key != missingKey_) {
    c = controller_.get();
    if (!c && !key.empty()) missingKey_ = key;
  }
  // A bound controller that has been destroyed reads as null but was assigned: unbind then.
  if (c == boundController_.get() && (c || !boundController_.WasAssigned())) return c;
  // Reached when the controller differs from the bound one, or the bound one was destroyed. The
  // new controller starts with no state; the next Step or OnEnable enters its default.
  Bind(c);
  return c;
}

void Animator::Bind(AnimatorController* c) {
  boundController_ = c;
  state_ = -1;
  time_ = 0.0;
  freshState_ = false;
  pendingEvents_.clear();
  bindings_->clips.clear();
  params_.clear();
  if (!c) return;
  if (!c->prepared()) c->Prepare();
  ResetParameters(*c);
  bindings_->clips.resize(c->clips.size());
  // Every clip's targets found now, when the animator is first switched on (with its scene or
  // its pool), not at the first play of each state in the middle of a stage.
  for (std::size_t i = 0; i < c->clips.size(); ++i) ResolveClip(*c, static_cast<int>(i));
}

void Animator::ResetParameters(const AnimatorController& c) {
  params_.assign(c.parameters.size(), {});
  for (std::size_t i = 0; i < c.parameters.size(); ++i) {
    const auto& p = c.parameters[i];
    params_[i].f = p.defaultFloat;
    params_[i].i = p.defaultInt;
    // A trigger starts unset whatever its stored default says, so a transition waiting on it needs
    // a SetTrigger call first.
    params_[i].b = p.type == AnimatorControllerParameterType::Trigger ? false : p.defaultBool;
  }
}

// Dropping the bound reference makes Bound see a live controller as new and bind it again. When
// there is none, Bound may return without binding, so Bind(nullptr) clears what is left of the old
// one.
void Animator::Rebind() {
  missingKey_.clear();
  boundController_.Reset();
  AnimatorController* c = Bound();  // binds afresh after the reset
  if (!c) Bind(nullptr);
  else if (isActiveAndEnabled()) EnterState(c->defaultStateIndex(), 0.0);
}

void Animator::OnFieldsChanged() {
  // A controller named anew is looked up and bound on next use.
  missingKey_.clear();
}

// The controller bound and its clips' targets found with the scene, for the animators of
// objects first switched on later (a screen shown at the goal).
void Animator::PrepareForPlay() { Bound(); }

void Animator::OnEnable() {
  AnimatorController* c = Bound();
  if (!c) return;
  // Bound may just have rebound, which leaves state_ at -1; then there is no state to keep.
  // Parameters are left alone, so values set while disabled count from the first step.
  if (!keepStateOnDisable_ || state_ < 0) EnterState(c->defaultStateIndex(), 0.0);
}

void Animator::OnDisable() {
  if (keepStateOnDisable_) return;
  // Apply also watches for this -1: a curve that switches off the animator's own object ends up
  // here in the middle of the pose, and the remaining tracks are then skipped.
  state_ = -1;
  time_ = 0.0;
  pendingEvents_.clear();
}

// Gives an index valid in both the controller's parameters and params_, or -1 after a warning. The
// const_cast is there because even a getter may be the first use of a controller and has to bind
// it.
int Animator::ParameterIndex(std::string_view name, AnimatorControllerParameterType type, const char* op) const {
  auto* self = const_cast<Animator*>(this);
  AnimatorController* c = self->Bound();
  if (!c) {
    WarnOnce(std::string(op) + "(\"" + std::string(name) + "\") without a controller");
    return -1;
  }
  int i = c->FindParameter(name);
  // params_ was sized at bind time, so a parameter added to the controller afterwards has no value
  // slot and is treated as unknown.
  if (i < 0 || i >= static_cast<int>(params_.size())) {
    WarnOnce("no parameter '" + std::string(name) + "'");
    return -1;
  }
  auto actual = c->parameters[i].type;
  // Bool and Trigger share one stored flag and accept each other's calls. SetTrigger on a Bool
  // parameter therefore sets it for good, since a transition resets only parameters declared as
  // Trigger. Float and Int do not mix: GetFloat on an Int warns and returns 0.
  bool boolish = [](AnimatorControllerParameterType t) {
    return t == AnimatorControllerParameterType::Bool || t == AnimatorControllerParameterType::Trigger;
  }(actual);
  bool fits = actual == type || (boolish && (type == AnimatorControllerParameterType::Bool ||
                                             type == AnimatorControllerParameterType::Trigger));
  if (!fits) {
    WarnOnce(std::string(op) + " on parameter '" + std::string(name) + "' of another type");
    return -1;
  }
  return i;
}

void Animator::SetBool(std::string_view name, bool value) {
  int i = ParameterIndex(name, AnimatorControllerParameterType::Bool, "SetBool");
  if (i >= 0) params_[i].b = value;
}

bool Animator::GetBool(std::string_view name) const {
  int i = ParameterIndex(name, AnimatorControllerParameterType::Bool, "GetBool");
  return i >= 0 && params_[i].b;
}

void Animator::SetTrigger(std::string_view name) {
  int i = ParameterIndex(name, AnimatorControllerParameterType::Trigger, "SetTrigger");
  if (i >= 0) params_[i].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
  int i = ParameterIndex(name, AnimatorControllerParameterType::Trigger, "ResetTrigger");
  if (i >= 0) params_[i].b = false;
}

void Animator::SetFloat(std::string_view name, float value) {
  int i = ParameterIndex(name, AnimatorControllerParameterType::Float, "SetFloat");
  if (i >= 0) params_[i].f = value;
}

float Animator::GetFloat(std::string_view name) const {
  int i = ParameterIndex(name, AnimatorControllerParameterType::Float, "GetFloat");
  return i >= 0 ? params_[i].f : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
  int i = ParameterIndex(name, AnimatorControllerParameterType::Int, "SetInteger");
  if (i >= 0) params_[i].i = value;
}

int Animator::GetInteger(std::string_view name) const {
  int i = ParameterIndex(name, AnimatorControllerParameterType::Int, "GetInteger");
  return i >= 0 ? params_[i].i : 0;
}

bool Animator::HasParameter(std::string_view name) const {
  const AnimatorController* c = const_cast<Animator*>(this)->Bound();
  return c && c->FindParameter(name) >= 0;
}

// The new pose appears with the next step, not at once. Play also works on a disabled animator,
// but enabling it then restarts the default state unless keepStateOnDisable is set.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (layer > 0) {
    WarnOnce("Play on layer " + std::to_string(layer) + ": there is only layer 0");
    return;
  }
  AnimatorController* c = Bound();
  int s = c ? c->FindState(stateName) : -1;
  if (s < 0) {
    WarnOnce("Play: no state '" + std::string(stateName) + "'");
    return;
  }
  EnterState(s, normalizedTime);
}

// A state without a clip lasts 1 second, but a clip with no length, keys or events gives 0, so
// callers must test for 0 before they divide by the result.
double Animator::StateLength(const AnimatorController& c, int state) const {
  if (state < 0) return 0.0;
  const AnimationClip* clip = c.ClipOf(state);
  if (!clip) return kEmptyStateLength;
  return clip->EffectiveLength();
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  const AnimatorController* c = const_cast<Animator*>(this)->Bound();
  if (layer != 0 || !c || state_ < 0 || state_ >= static_cast<int>(c->states.size())) return info;
  const AnimatorState& s = c->states[state_];
  const AnimationClip* clip = c->ClipOf(state_);
  double len = StateLength(*c, state_);
  info.name = s.name;
  info.length = static_cast<float>(len);
  info.speed = s.speed;
  info.loop = clip && clip->loop;
  if (len <= 0.0) {
    // A state of zero length reads 0 until its first step and 1 from then on, so code that waits
    // for normalizedTime to reach 1 still finishes.
    info.normalizedTime = freshState_ ? 0.0f : 1.0f;
  } else {
    double n = time_ / len;
    // Snaps up to a whole number only from just below it: 0.9999995 is reported as 1, while 0.99
    // stays as it is.
    double up = std::ceil(n);
    if (up - n < kTimeSlack) n = up;
    info.normalizedTime = static_cast<float>(n);
  }
  return info;
}

// Sets the position in time only; the pose follows with the next Apply. Starting at 0.25 in a 4
// second clip gives time_ = 1, and negative starts become 0. Pending events are dropped, which is
// why TryTransitions sets them aside around this call.
void Animator::EnterState(int state, double normalizedTime) {
  pendingEvents_.clear();
  AnimatorController* c = boundController_.get();
  if (!c || state < 0 || state >= static_cast<int>(c->states.size())) {
    state_ = -1;
    time_ = 0.0;
    return;
  }
  state_ = state;
  time_ = std::max(0.0, normalizedTime * StateLength(*c, state));
  freshState_ = true;
}

void Animator::Update() {
  // This and the opposite test in FixedUpdate ensure that only one of the two callbacks advances
  // the time in a given mode.
  if (updateMode_ == AnimatorUpdateMode::AnimatePhysics) return;
  const float dt = updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  Step(static_cast<double>(dt) * speed_);
}

void Animator::FixedUpdate() {
  if (updateMode_ != AnimatorUpdateMode::AnimatePhysics) return;
  Step(static_cast<double>(Time::fixedDeltaTime()) * speed_);
}

// Advances whatever the update mode is and whether or not the animator is enabled.
void Animator::Update(float seconds) { Step(static_cast<double>(seconds) * speed_); }

void Animator::Step(double dt) {
  AnimatorController* c = Bound();
  if (!c) return;
  // No state is playing after a bind that did not enter one. If the controller's default index is
  // out of range, EnterState leaves -1 and the step ends here.
  if (state_ < 0) {
    EnterState(c->defaultStateIndex(), 0.0);
    if (state_ < 0) return;
  }
  // The old state's pose at its new time is written before a transition leaves it, so that a
  // clip that ends on this frame shows its last frame even when the next state is empty.
  const auto [prevN, n] = Advance(*c, dt);
  Apply(*c);
  // The first Apply may have disabled this animator, and state_ = -1 must not index the states. A
  // transition applies the new state's starting pose in the same step; the new state begins to
  // advance on the next one.
  if (state_ >= 0 && TryTransitions(*c, prevN, n)) Apply(*c);
  FireEvents();
}

std::pair<double, double> Animator::Advance(const AnimatorController& c, double dt) {
  const AnimatorState& st = c.states[state_];
  const AnimationClip* clip = c.ClipOf(state_);
  const double len = StateLength(c, state_);
  const bool fresh = freshState_;
  freshState_ = false;
  const double prev = time_;
  // Counts clip seconds: a dt of 0.1 at state speed 2 adds 0.2. The value is not wrapped at the
  // end of a loop, because its whole part counts the loops, and a negative speed stops at 0.
  time_ = std::max(0.0, time_ + dt * st.speed);
  if (clip) CollectEvents(*clip, prev, time_, fresh);

  double prevN, n;
  if (len <= 0.0) {
    // Without a length, the first step runs from 0 to 1 and later ones from 1 to 1. An exit time
    // below 1 is thus passed once, and one of exactly 1 stays reached.
    prevN = fresh ? 0.0 : 1.0;
    n = 1.0;
  } else {
    prevN = prev / len;
    n = time_ / len + kTimeSlack;
  }
  // The start of a step is exclusive, so without this nudge an exit time of 0 would be missed on
  // the first step and come round only after a full loop.
  if (fresh) prevN -= kTimeSlack;
  return {prevN, n};
}

namespace {

// Whether the normalised time passed `exit` between prev (exclusive) and now (inclusive).
// Below 1 the point comes round once per loop; from 1 on, any time after it will do.
bool ExitReached(double exit, double prev, double now) {
  if (exit >= 1.0) return now >= exit;
  // k is the first loop whose exit point lies after prev. For exit 0.75, going from 1.5 to 1.8
  // gives k = 1 and 1.75 is reached; going from 1.8 to 1.9 gives k = 2, and 2.75 is still ahead.
  double k = std::max(0.0, std::floor(prev - exit) + 1.0);
  return k + exit <= now;
}

}  // namespace

bool Animator::TryTransitions(const AnimatorController& c, double prevN, double n) {
  auto eligible = [&](const AnimatorStateTransition& t) {
    if (t.destinationIndex < 0) return false;
    // With neither an exit time nor a condition nothing would hold the transition back, and it
    // would be taken on every step.
    if (!t.hasExitTime && t.conditions.empty()) return false;
    if (t.hasExitTime && !ExitReached(t.exitTime, prevN, n)) return false;
    return ConditionsHold(c, t);
  };
  const AnimatorStateTransition* taken = nullptr;
  // Any-state transitions go before the state's own, and within each list the first eligible one
  // wins, so order is priority.
  for (const auto& t : c.anyStateTransitions) {
    // Otherwise a condition that stays true would restart the state it leads to on each step.
    if (!t.canTransitionToSelf && t.destinationIndex == state_) continue;
    if (eligible(t)) {
      taken = &t;
      break;
    }
  }
  if (!taken)
    for (const auto& t : c.states[state_].transitions)
      if (eligible(t)) {
        taken = &t;
        break;
      }
  if (!taken) return false;
  // Only the transition taken uses up its triggers. One that was set but did not lead to a switch
  // stays set for later steps.
  ConsumeTriggers(c, *taken);
  // Events passed before the switch still count.
  auto events = std::move(pendingEvents_);
  EnterState(taken->destinationIndex, taken->offset);
  pendingEvents_ = std::move(events);
  return true;
}

// All conditions must hold, and an empty list holds, which lets a transition depend on its exit
// time alone. An index outside params_ fails the transition.
bool Animator::ConditionsHold(const AnimatorController& c, const AnimatorStateTransition& t) const {
  for (const auto& cond : t.conditions) {
    const int i = cond.parameterIndex;
    if (i < 0 || i >= static_cast<int>(params_.size())) return false;
    const auto type = c.parameters[i].type;
    const ParameterValue& v = params_[i];
    const bool isFloat = type == AnimatorControllerParameterType::Float;
    const bool isInt = type == AnimatorControllerParameterType::Int;
    // Every type becomes a number, with flags as 1 or 0, so each mode works on each type. For an
    // Int the threshold is cut towards zero: Greater with 2.7 compares against 2, and a value of 3
    // passes.
    const double value = isFloat ? v.f : (isInt ? v.i : (v.b ? 1.0 : 0.0));
    const double th = isInt ? static_cast<double>(static_cast<int>(cond.threshold)) : cond.threshold;
    bool ok = false;
    switch (cond.mode) {
      case AnimatorConditionMode::If: ok = value != 0.0; break;
      case AnimatorConditionMode::IfNot: ok = value == 0.0; break;
      case AnimatorConditionMode::Greater: ok = value > th; break;
      case AnimatorConditionMode::Less: ok = value < th; break;
      case AnimatorConditionMode::Equals: ok = value == th; break;
      case AnimatorConditionMode::NotEqual: ok = value != th; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::ConsumeTriggers(const AnimatorController& c, const AnimatorStateTransition& t) {
  for (const auto& cond : t.conditions) {
    const int i = cond.parameterIndex;
    if (i >= 0 && i < static_cast<int>(params_.size()) &&
        c.parameters[i].type == AnimatorControllerParameterType::Trigger)
      params_[i].b = false;
  }
}

void Animator::CollectEvents(const AnimationClip& clip, double from, double to, bool inclusiveStart) {
  // Playing backwards raises no events.
  if (clip.events.empty() || to < from) return;
  const double len = clip.EffectiveLength();
  std::vector<std::pair<double, const AnimationEvent*>> hits;
  // The start is excluded because the previous step already covered it. On the first step of a
  // state it is included, or an event at time 0 would be lost.
  auto passes = [&](double at) { return (inclusiveStart ? at >= from : at > from) && at <= to + kTimeSlack; };
  for (const auto& e : clip.events) {
    // An event placed beyond the end is moved to the end: at 5 in a 2 second clip it is raised at
    // 2.
    const double at = std::clamp(static_cast<double>(e.time), 0.0, std::max(len, 0.0));
    if (!clip.loop || len <= 0.0) {
      if (passes(at)) hits.emplace_back(at, &e);
      continue;
    }
    // A long frame can pass one event several times; a bound keeps a stalled frame cheap.
    double k = std::max(0.0, std::floor(from / len) - 1.0);
    // With length 2 and an event at 0.5, a step from 1.8 to 4.6 tries 0.5, 2.5 and 4.5 and records
    // the last two. At most 64 loops are tried for each event.
    for (int guard = 0; guard < 64 && k * len + at <= to + kTimeSlack; ++guard, k += 1.0)
      if (passes(k * len + at)) hits.emplace_back(k * len + at, &e);
  }
  // Hits were gathered event by event, so repeated loops are out of order until sorted. Stability
  // keeps events of equal time in clip order.
  std::stable_sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& h : hits) pendingEvents_.push_back(*h.second);
}

void Animator::FireEvents() {
  if (pendingEvents_.empty()) return;
  // A listener may call Play, which clears pendingEvents_, or Update, which fills it and comes
  // back here. Looping over a local list keeps this round intact, and its remaining events are
  // still raised after a Play.
  auto events = std::move(pendingEvents_);
  pendingEvents_.clear();
  Ref<Animator> self(this);
  for (const auto& e : events) {
    animationEvent_.Invoke(e);
    // A listener may also destroy this animator, so the check comes before the loop touches a
    // member again.
    if (!self || IsPendingDestroy()) return;
  }
}

void Animator::ResolveClip(const AnimatorController& c, int clipIndex) {
  auto& slot = bindings_->clips[clipIndex];
  slot.resolved = true;
  slot.transforms.clear();
  slot.others.clear();
  const AnimationClip& clip = c.clips[clipIndex];
  for (std::size_t ci = 0; ci < clip.curves.size(); ++ci) {
    const auto& curve = clip.curves[ci];
    const int curveIndex = static_cast<int>(ci);
    Transform* target = curve.path.empty() ? &transform() : transform().Find(curve.path);
    if (!target) {
      WarnOnce("clip '" + clip.name + "': no object '" + curve.path + "' for '" + curve.property + "'");
      continue;
    }
    const std::string& prop = curve.property;
    const auto dot = prop.find('.');
    const std::string head = prop.substr(0, dot);
    const std::string tail = dot == std::string::npos ? std::string() : prop.substr(dot + 1);

    // Gathers all curves for one transform into one track, so that its axes are written together.
    // The reference holds only until the next track is added.
    auto transformTrack = [&]() -> Bindings::TransformTrack& {
      for (auto& t : slot.transforms)
        if (t.transform.get() == target) return t;
      slot.transforms.emplace_back();
      slot.transforms.back().transform = target;
      return slot.transforms.back();
    };
    auto bad = [&] { WarnOnce("clip '" + clip.name + "': cannot animate '" + prop + "'"); };

    if (head == "localPosition" || head == "localEulerAngles" || head == "localScale") {
      int axis = AxisIndex(tail, false);
      if (axis < 0) {
        bad();
        continue;
      }
      auto& t = transformTrack();
      auto& slots = head == "localPosition" ? t.position : (head == "localScale" ? t.scale : t.euler);
      // If two curves drive the same axis, the later one replaces the earlier.
      slots[axis] = curveIndex;
    } else if (head == "localRotation") {
      int axis = AxisIndex(tail, true);
      if (axis < 0) {
        bad();
        continue;
      }
      // These are used only while no Euler curve drives the same transform; Apply gives the Euler
      // angles precedence.
      transformTrack().quaternion[axis] = curveIndex;
    } else if (head == "alpha" || head == "color") {
      int channel = head == "alpha" ? 3 : ColorIndex(tail);
      auto* color = target->gameObject().GetComponent<ColorTarget>();
      if (channel < 0 || (head == "alpha" && !tail.empty())) {
        bad();
        continue;
      }
      if (!color) {
        WarnOnce("clip '" + clip.name + "': no colour on '" + target->gameObject().Path() + "' for '" + prop + "'");
        continue;
      }
      Bindings::OtherTrack o;
      o.kind = Bindings::Kind::Color;
      o.curve = curveIndex;
      o.channel = channel;
      o.color = color;
      o.component = dynamic_cast<Component*>(color);
      slot.others.push_back(o);
    } else if (prop == "active") {
      Bindings::OtherTrack o;
      o.kind = Bindings::Kind::Active;
      o.curve = curveIndex;
      o.object = &target->gameObject();
      slot.others.push_back(o);
    } else if (!tail.empty()) {
      const TypeDescriptor* d = TypeRegistry::Find(head);
      Component* comp = nullptr;
      if (d)
        for (auto& owned : target->gameObject().components()) {
          const Component& c = *owned;
          // The type must match exactly; a component derived from the named type does not count.
          if (std::type_index(typeid(c)) == d->type) {
            comp = owned.get();
            break;
          }
        }
      const FieldInfo* field = d ? d->FindField(tail) : nullptr;
      if (!comp || !field) {
        WarnOnce("clip '" + clip.name + "': no component field '" + prop + "' on '" + target->gameObject().Path() + "'");
        continue;
      }
      Bindings::OtherTrack o;
      o.kind = Bindings::Kind::Field;
      o.curve = curveIndex;
      o.component = comp;
      o.field = field;
      slot.others.push_back(o);
    } else {
      bad();
    }
  }
}

void Animator::Apply(const AnimatorController& c) {
  if (state_ < 0) return;
  const int clipIndex = c.states[state_].clipIndex;
  if (clipIndex < 0 || clipIndex >= static_cast<int>(bindings_->clips.size())) return;
  if (!bindings_->clips[clipIndex].resolved) ResolveClip(c, clipIndex);
  const AnimationClip& clip = c.clips[clipIndex];
  const double len = clip.EffectiveLength();
  double at = 0.0;
  // At time 5 a 2 second clip is sampled at 1 when it loops and at 2 when it does not. At exactly
  // 2 the looping clip is already back at 0. A clip without length is sampled at 0.
  if (len > 0.0) at = clip.loop ? std::fmod(time_, len) : std::min(time_, len);
  const float t = static_cast<float>(at);
  auto value = [&](int curve) { return clip.curves[curve].Evaluate(t); };

  // Writes only what changed, so that a frozen or finished clip leaves transforms untouched.
  for (auto& track : bindings_->clips[clipIndex].transforms) {
    Transform* tr = track.transform.get();
    if (!tr) continue;
    // Starting from the current value keeps the axes that no curve drives. The scale and rotation
    // below do the same.
    Vector3 p = tr->localPosition();
    const Vector3 p0 = p;
    for (int a = 0; a < 3; ++a)
      if (track.position[a] >= 0) p[a] = value(track.position[a]);
    if (!Same(p, p0)) tr->SetLocalPosition(p);

    Vector3 s = tr->localScale();
    const Vector3 s0 = s;
    for (int a = 0; a < 3; ++a)
      if (track.scale[a] >= 0) s[a] = value(track.scale[a]);
    if (!Same(s, s0)) tr->SetLocalScale(s);

    if (track.euler[0] >= 0 || track.euler[1] >= 0 || track.euler[2] >= 0) {
      // If something else has turned the object since the last write, the undriven axes are taken
      // from its actual rotation and the driven ones are written again, even if their curves stand
      // still.
      Vector3 e = track.hasEuler && Same(tr->localRotation(), track.rotationWritten) ? track.eulerWritten
                                                                                      : tr->localEulerAngles();
      for (int a = 0; a < 3; ++a)
        if (track.euler[a] >= 0) e[a] = value(track.euler[a]);
      if (!track.hasEuler || !Same(e, track.eulerWritten) || !Same(tr->localRotation(), track.rotationWritten)) {
        tr->SetLocalEulerAngles(e);
        track.eulerWritten = e;
        track.rotationWritten = tr->localRotation();
        track.hasEuler = true;
      }
    } else if (track.quaternion[0] >= 0 || track.quaternion[1] >= 0 || track.quaternion[2] >= 0 ||
               track.quaternion[3] >= 0) {
      Quaternion q = tr->localRotation();
      const Quaternion q0 = q;
      for (int a = 0; a < 4; ++a)
        if (track.quaternion[a] >= 0) q[a] = value(track.quaternion[a]);
      // Blending the four components separately shortens the quaternion: (0, 0, 0.5, 0.5) has
      // length 0.707 and is scaled back to (0, 0, 0.707, 0.707). Near zero length there is no
      // direction to recover, so the rotation is left alone.
      const float m = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
      if (m > 1e-6f) {
        q = Quaternion(q.x / m, q.y / m, q.z / m, q.w / m);
        if (!Same(q, q0)) tr->SetLocalRotation(q);
      }
    }
  }

  Ref<Animator> self(this);
  for (auto& o : bindings_->clips[clipIndex].others) {
    const float v = value(o.curve);
    switch (o.kind) {
      case Bindings::Kind::Color: {
        if (!o.component) break;
        Color col = o.color->GetColor();
        if (col[o.channel] != v) {
          col[o.channel] = v;
          o.color->SetColor(col);
        }
        break;
      }
      case Bindings::Kind::Active: {
        GameObject* go = o.object.get();
        const bool on = v >= 0.5f;
        if (go && go->activeSelf() != on) go->SetActive(on);
        break;
      }
      case Bindings::Kind::Field: {
        Component* comp = o.component.get();
        if (!comp) break;
        void* obj = comp->descriptor().Self(*comp);
        nlohmann::json current;
        WriteContext wc;
        // The field's current value in JSON shows which form to write: a bool takes v >= 0.5, an
        // integer takes v rounded with halves away from zero (2.5 gives 3), and anything else
        // takes v itself.
        o.field->write(current, obj, wc);
        nlohmann::json next;
        if (current.is_boolean()) next = v >= 0.5f;
        else if (current.is_number_integer()) next = static_cast<long long>(std::lround(v));
        else next = v;
        // Skipping equal values also spares the component an OnFieldsChanged call on every frame
        // of a constant curve.
        if (next == current) break;
        try {
          ReadContext rc;
          o.field->read(next, obj, rc);
          comp->OnFieldsChanged();
        } catch (const JsonError& e) {
          WarnOnce(std::string("cannot write ") + c.clips[clipIndex].curves[o.curve].property + ": " + e.what());
        }
        break;
      }
    }
    // Switching an object off can switch this animator off with it.
    if (!self || state_ < 0) return;
  }
}

void Animator::DumpState(nlohmann::json& out) const {
  // This must come first: it goes through Bound, so boundController_ and params_ below belong to
  // the current controller.
  AnimatorStateInfo info = GetCurrentAnimatorStateInfo(0);
  out["state"] = info.name;
  out["normalizedTime"] = info.normalizedTime;
  const AnimatorController* c = boundController_.get();
  if (!c) return;
  nlohmann::json params = nlohmann::json::object();
  for (std::size_t i = 0; i < c->parameters.size() && i < params_.size(); ++i) {
    const auto& p = c->parameters[i];
    switch (p.type) {
      case AnimatorControllerParameterType::Float: params[p.name] = params_[i].f; break;
      case AnimatorControllerParameterType::Int: params[p.name] = params_[i].i; break;
      // Covers Bool and Trigger; a trigger shows as true until a transition uses it or it is
      // reset.
      default: params[p.name] = params_[i].b; break;
    }
  }
  out["parameters"] = std::move(params);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Animator)
