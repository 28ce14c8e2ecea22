#include "engine/anim/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace detail {

struct TweenState {
  enum class Kind { MoveLocal, Move, RotateLocal, ScaleLocal, Custom };
  Kind kind = Kind::Custom;
  Ref<Transform> target;
  RefBase link;
  RefBase owner;  // Custom: the component it changes, if any
  Vector3 to, from, change;
  Callback<void()> begin;              // Custom: reads the start value
  Callback<void(float, bool)> apply;   // Custom: sets the value at an eased fraction
  Callback<void()> onComplete;
  float duration = 0.0f;
  float delay = 0.0f;
  double elapsed = 0.0;
  Ease ease = Ease::OutQuad;
  RotateMode rotateMode = RotateMode::Fast;
  bool unscaled = false;
  bool started = false;
  bool alive = true;
  bool complete = false;

  bool TargetGone() const {
    if (kind != Kind::Custom && !target) return true;
    if (owner.WasAssigned() && !owner.object()) return true;
    return link.WasAssigned() && !link.object();
  }

  void Begin() {
    started = true;
    Transform* t = target.get();
    switch (kind) {
      case Kind::MoveLocal: from = t->localPosition(); change = to - from; break;
      case Kind::Move: from = t->position(); change = to - from; break;
      case Kind::ScaleLocal: from = t->localScale(); change = to - from; break;
      case Kind::RotateLocal: {
        from = t->localEulerAngles();
        for (int a = 0; a < 3; ++a) {
          float end = to[a];
          if (rotateMode == RotateMode::Fast) {
            if (end > 360.0f) end = std::fmod(end, 360.0f);
            float c = end - from[a];
            float mag = std::fabs(c);
            if (mag > 180.0f) c = c > 0 ? -(360.0f - mag) : 360.0f - mag;
            change[a] = c;
          } else {
            change[a] = end - from[a];
          }
        }
        break;
      }
      case Kind::Custom: {
        Callback<void()> b = std::move(begin);
        if (b) b();
        break;
      }
    }
  }

  // Sets the value at eased fraction e (1 = the end, set exactly).
  void Apply(float e, bool end) {
    Transform* t = target.get();
    switch (kind) {
      case Kind::MoveLocal: t->SetLocalPosition(end ? to : from + change * e); break;
      case Kind::Move: t->SetPosition(end ? to : from + change * e); break;
      case Kind::ScaleLocal: t->SetLocalScale(end ? to : from + change * e); break;
      case Kind::RotateLocal: t->SetLocalEulerAngles(from + change * e); break;
      case Kind::Custom: {
        if (!apply) break;
        // Held outside the state while it runs: the callback may kill its own tween.
        auto f = std::move(apply);
        f(e, end);
        if (alive && !apply) apply = std::move(f);
        break;
      }
    }
  }

  // The callback is moved out before End clears it and runs last, when the tween already reads as
  // inactive and complete. Killing the tween from inside it therefore does nothing.
  void Finish() {
    complete = true;
    auto done = std::move(onComplete);
    End();
    if (done) done();
  }

  void End() {
    alive = false;
    onComplete = nullptr;
    begin = nullptr;
    apply = nullptr;
  }

  // One frame of `dt` seconds.
  void Step(float dt) {
    if (delay > 0.0f) {
      delay -= dt;
      if (delay > 0.0f) return;
      // The time left over after the delay counts at once: a delay of 0.1 with a dt of 0.25 starts
      // the tween 0.15 seconds in.
      dt = -delay;
      delay = 0.0f;
    }
    if (!started) Begin();
    elapsed += dt;
    // A duration of zero or less ends on the first step, which also keeps it out of the division
    // below.
    const bool end = duration <= 0.0f || elapsed >= duration;
    const float p = end ? 1.0f : static_cast<float>(elapsed / duration);
    Apply(EaseValue(ease, p), end);
    // The update callback may have killed the tween during Apply; completion is then skipped.
    if (end && alive) Finish();
  }
};

}  // namespace detail

using detail::TweenState;

TweenRunner::TweenRunner() = default;
TweenRunner::~TweenRunner() = default;

void TweenRunner::BeginFrame() {
  if (tweens_.empty()) return;
  const float scaled = Time::deltaTime();
  const float unscaled = Time::unscaledDeltaTime();
  // Tweens started by a callback during this pass wait for the next frame.
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The copy keeps the state alive while its callbacks run, and stays valid if one of them
    // starts a tween and the vector reallocates.
    std::shared_ptr<TweenState> s = tweens_[i];
    if (!s->alive) continue;
    if (s->TargetGone()) {
      s->End();
      continue;
    }
    s->Step(s->unscaled ? unscaled : scaled);
  }
  std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& s) { return !s->alive; });
}

// Ended or orphaned tweens can sit in the list until the next pass, so its size alone would count
// too many.
std::size_t TweenRunner::activeCount() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& s) { return s->alive && !s->TargetGone(); }));
}

void TweenRunner::KillAll() {
  // Releasing callbacks can run destructors of captured objects, so the list is detached before it
  // is walked. No completion callback runs.
  auto all = std::move(tweens_);
  tweens_.clear();
  for (auto& s : all) s->End();
}

Tween Tween::Start(std::shared_ptr<TweenState> s) {
  Runtime::Current().GetSubsystem<TweenRunner>().tweens_.push_back(s);
  return Tween(s);
}

namespace {

std::shared_ptr<TweenState> Make(TweenState::Kind kind, Transform& target, const Vector3& to, float duration, Ease ease) {
  auto s = std::make_shared<TweenState>();
  s->kind = kind;
  s->target = &target;
  s->to = to;
  s->duration = duration;
  s->ease = ease;
  return s;
}

}  // namespace

Tween Tween::MoveLocal(Transform& target, const Vector3& to, float duration, Ease ease) {
  return Start(Make(TweenState::Kind::MoveLocal, target, to, duration, ease));
}

Tween Tween::Move(Transform& target, const Vector3& to, float duration, Ease ease) {
  return Start(Make(TweenState::Kind::Move, target, to, duration, ease));
}

Tween Tween::RotateLocal(Transform& target, const Vector3& toEuler, float duration, Ease ease, RotateMode mode) {
  auto s = Make(TweenState::Kind::RotateLocal, target, toEuler, duration, ease);
  s->rotateMode = mode;
  return Start(std::move(s));
}

Tween Tween::ScaleLocal(Transform& target, const Vector3& to, float duration, Ease ease) {
  return Start(Make(TweenState::Kind::ScaleLocal, target, to, duration, ease));
}

Tween Tween::Custom(float duration, Ease ease, Callback<void()> begin, Callback<void(float, bool)> apply,
                    const Object* owner) {
  auto s = std::make_shared<TweenState>();
  s->kind = TweenState::Kind::Custom;
  s->duration = duration;
  s->ease = ease;
  s->begin = std::move(begin);
  s->apply = std::move(apply);
  if (owner) s->owner.SetObject(owner);
  return Start(std::move(s));
}

Tween Tween::TweenColor(Component& owner, ColorTarget& target, const Color& to, bool alphaOnly, float duration,
                          Ease ease) {
  // The start is read when the tween starts. The tween ends with the component it changes, so
  // the pointers never outlive it.
  auto from = std::make_shared<Color>();
  ColorTarget* t = &target;
  return Custom(
      duration, ease, [t, from] { *from = t->GetColor(); },
      [t, from, to, alphaOnly](float e, bool end) {
        Color goal = to;
        if (alphaOnly) goal = Color(from->r, from->g, from->b, to.a);
        t->SetColor(end ? goal : InterpolateUnclamped(*from, goal, e));
      },
      &owner);
}

Tween Tween::MaterialColorTo(Renderer& renderer, std::string property, const Color& to, float duration, Ease ease,
                             int materialIndex) {
  auto from = std::make_shared<Color>();
  Renderer* r = &renderer;
  return Custom(
      duration, ease, [r, from, property, materialIndex] { *from = r->GetMaterial(materialIndex).GetColor(property); },
      [r, from, property, to, materialIndex](float e, bool end) {
        r->GetMaterial(materialIndex).SetColor(property, end ? to : InterpolateUnclamped(*from, to, e));
      },
      &renderer);
}

std::shared_ptr<TweenState> Tween::Live() const { return state_ && state_->alive ? state_ : nullptr; }

Tween& Tween::OnComplete(Callback<void()> done) {
  if (auto s = Live()) s->onComplete = std::move(done);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Ignored once the tween has started; a negative delay becomes 0.
  if (auto s = Live(); s && !s->started) s->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
  if (auto s = Live()) s->unscaled = unscaled;
  return *this;
}

Tween& Tween::SetLink(const Object& owner) {
  if (auto s = Live()) s->link.SetObject(&owner);
  return *this;
}

void Tween::Kill(bool complete) {
  auto s = Live();
  if (!s) return;
  if (complete && !s->TargetGone()) {
    // A tween killed during its delay has no start value yet, and RotateLocal computes its end
    // from what Begin stores.
    if (!s->started) s->Begin();
    s->Apply(1.0f, true);
    if (s->alive) s->Finish();
  }
  s->End();
}

bool Tween::isActive() const {
  auto s = Live();
  return s && !s->TargetGone();
}

bool Tween::isComplete() const { return state_ && state_->complete; }

float Tween::elapsed() const {
  // The last step may overshoot, so 0.52 of a 0.5 second tween reads as 0.5. The delay is not
  // included, and Kill with completion does not advance it.
  return state_ ? static_cast<float>(std::min<double>(state_->elapsed, state_->duration)) : 0.0f;
}

float Tween::duration() const { return state_ ? state_->duration : 0.0f; }

int Tween::KillAll(const Transform& target, bool complete) {
  Runtime* rt = Runtime::CurrentOrNull();
  TweenRunner* runner = rt ? rt->FindSubsystem<TweenRunner>() : nullptr;
  if (!runner) return 0;
  int n = 0;
  // Completion callbacks may start tweens: walk a copy.
  auto all = runner->tweens_;
  // Liveness is tested as the walk reaches each entry, so a tween ended by an earlier callback is
  // not counted. Tweens started by those callbacks are not in the copy and keep running.
  for (auto& s : all)
    if (s->alive && s->target.get() == &target) {
      Tween(s).Kill(complete);
      ++n;
    }
  return n;
}

}  // namespace engine
