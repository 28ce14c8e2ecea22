#include "Autoplayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "character/PlayerController.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"

namespace didozi {

namespace {
using State = Tavo::HyperCasualGame::GameState;
constexpr const char* kResultButton = "UI/ProgressionPanel/NoButton";
constexpr const char* kResultPanel = "UI/ResultPanel/";
constexpr const char* kAdClose = "SimulatedAd/Close";
constexpr float kGroundProbe = 30.0f;  // a fall-out deeper than this is a gap
}  // namespace

void Autoplayer::Play(PlayerModel model, unsigned seed) {
  model_ = model;
  // One stream per model and seed: the casual and the slow player of one seed do not share taps.
  random_.seed((static_cast<std::uint64_t>(seed) << 8) ^ static_cast<std::uint64_t>(model));
  const Human& h = model == PlayerModel::Slow ? kSlow : kCasual;
  tempo_ = Uniform(h.fastestTempo, h.slowestTempo);
  // The first tap, on the title screen, comes once the player has taken it in.
  nextTap_ = kStartAfter + Uniform(h.reactFrom, h.reactTo);
  if (model != PlayerModel::Steady)
    engine::Log::Info("Autoplay: the " + std::string(PlayerModelName(model)) + " player, seed " + std::to_string(seed));
}

double Autoplayer::Uniform(double from, double to) {
  // From the raw 64 bits, not a standard distribution: the same numbers on every library.
  return from + (to - from) * static_cast<double>(random_() >> 11) * 0x1.0p-53;
}

double Autoplayer::Gauss(double sd) {
  const double u = Uniform(0x1.0p-53, 1.0), w = Uniform(0.0, 1.0);
  return sd * std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * w);
}

double Autoplayer::NextInterval() {
  if (model_ == PlayerModel::Frantic) {
    if (burstLeft_ > 0) {
      --burstLeft_;
      return std::max(kFastestTap, burstInterval_ * (1.0 + Gauss(kMotorNoise)));
    }
    // A pause, then the next burst at its own rate.
    burstLeft_ = static_cast<int>(Uniform(kBurstFrom, kBurstTo + 1 - 1e-9)) - 1;
    burstInterval_ = 1.0 / Uniform(kBurstRateFrom, kBurstRateTo);
    return Uniform(kPauseFrom, kPauseTo);
  }
  const Human& h = model_ == PlayerModel::Slow ? kSlow : kCasual;
  // The tempo wanders inside the player's range (reflected at its ends); each interval misses
  // it by a few per cent, as a finger keeping time does.
  tempo_ += Gauss(kTempoDrift);
  if (tempo_ < h.fastestTempo) tempo_ = 2 * h.fastestTempo - tempo_;
  if (tempo_ > h.slowestTempo) tempo_ = 2 * h.slowestTempo - tempo_;
  tempo_ = std::clamp(tempo_, h.fastestTempo, h.slowestTempo);
  return std::max(kFastestTap, tempo_ * (1.0 + Gauss(kMotorNoise)));
}

bool Autoplayer::DecideAsPerson(const AutoplayView& v, double now) {
  if (model_ != PlayerModel::Frantic) {
    // The track's edge coming up under a falling didozi is the one thing a person answers: a
    // reaction time after it shows, and now and then late (a glance away, a thumb slow to lift).
    // The frantic player hammers on without looking.
    const bool edge = (!v.groundAhead || !v.groundBelow) && v.velocity.y <= 0.0f;
    if (edge && !sawEdge_ && answerAt_ < 0.0) {
      const Human& h = model_ == PlayerModel::Slow ? kSlow : kCasual;
      answerAt_ = now + Uniform(h.reactFrom, h.reactTo);
      if (Uniform(0.0, 1.0) < h.lateChance) answerAt_ += Uniform(h.lateFrom, h.lateTo);
    }
    sawEdge_ = edge;
    if (answerAt_ >= 0.0 && now >= answerAt_ && now - lastTap_ >= kFastestTap) return true;
  }
  return now >= nextTap_;
}

bool Autoplayer::Wants(const AutoplayView& v, double now, engine::Vector2& tapAt) {
  const double since = now - lastTap_;
  const bool person = model_ != PlayerModel::Steady;
  tapAt = kTapAt;
  if (v.adClose) {
    // An ad covers the game and pauses it: nothing else can be pressed until it is closed.
    tapAt = v.adCloseAt;
    return since >= kButtonEvery;
  }
  switch (static_cast<State>(v.state)) {
    case State::StageStart:
      return now >= kStartAfter && (person ? now >= nextTap_ : since >= kRhythm);
    case State::Playing:
    case State::ClearStage:
    case State::Goal:
      if (!v.hasPlayer) return false;
      if (person) return DecideAsPerson(v, now);
      // Where the track gives out, hop as soon as the didozi is on its way down; elsewhere keep
      // the rhythm, which lands it between hops on the ground pickups.
      if ((!v.groundAhead || !v.groundBelow) && v.velocity.y <= 0.0f) return since >= kEarliestHop;
      return since >= kRhythm;
    case State::Result:
      if (!v.resultButton || since < kButtonEvery) return false;
      tapAt = v.resultButtonAt;
      return true;
    default:
      return false;
  }
}

bool Autoplayer::Decide(const AutoplayView& v, double now, engine::Vector2& tapAt) {
  if (!Wants(v, now, tapAt)) return false;
  lastTap_ = now;
  if (model_ != PlayerModel::Steady) {
    // Every tap restarts the rhythm and answers whatever edge was pending.
    nextTap_ = now + NextInterval();
    answerAt_ = -1.0;
  }
  return true;
}

engine::Vector2 Autoplayer::ScreenPoint(const engine::GameObject& button) {
  // Screen pixels from the bottom left; taps are given on the 1080 x 1920 screen of the
  // scripts, whatever size the window has.
  const engine::Vector3 p = button.transform().position();
  const float sx = engine::ScriptedInput::kRefWidth / static_cast<float>(std::max(1, engine::Screen::width()));
  const float sy = engine::ScriptedInput::kRefHeight / static_cast<float>(std::max(1, engine::Screen::height()));
  return {p.x * sx, engine::ScriptedInput::kRefHeight - p.y * sy};
}

engine::GameObject* Autoplayer::FindResultPanelButton() {
  // The way on without watching an ad: a button of the result panel that is not the rewarded one.
  engine::GameObject* way = nullptr;
  for (engine::Button* b : engine::GameObject::FindObjectsOfType<engine::Button>()) {
    const std::string path = b->gameObject().Path();
    if (!b->IsInteractable() || path.rfind(kResultPanel, 0) != 0) continue;
    way = &b->gameObject();
    if (path.find("Reward") == std::string::npos) break;
  }
  return way;
}

AutoplayView Autoplayer::Look(double now) {
  AutoplayView v;
  if (engine::GameObject* close = engine::GameObject::Find(kAdClose); close && close->activeInHierarchy()) {
    v.adClose = true;
    v.adCloseAt = ScreenPoint(*close);
  }
  auto* gm = Tavo::HyperCasualGame::GameManager::sSingleton();
  if (!gm) return v;
  v.state = static_cast<int>(gm->GameState());
  v.stage = gm->Stage();
  v.gold = gm->Gold();
  // The game manager holds its player: no walk over the scene (the swarm is hundreds of objects).
  if (auto* pc = gm->Player1()) {
    v.hasPlayer = true;
    v.didozi = pc->DidoziCollected();
    v.position = pc->transform().position();
    if (auto* body = pc->GetComponent<engine::Rigidbody>()) v.velocity = body->velocity();
    // The track is looked at only when it can change the decision: on the way down, between the
    // earliest hop and the rhythm's. A ray costs more than the rest of the look together, so
    // one is cast a frame, below and ahead in turn (the didozi moves a few centimetres a frame).
    const double since = now - lastTap_;
    // A person watches the track all the way down; the steady player only where its decision
    // can change. The frantic player does not look.
    const bool looks = model_ == PlayerModel::Steady ? since >= kEarliestHop && since < kRhythm
                                                     : model_ != PlayerModel::Frantic;
    if (v.velocity.y <= 0.0f && looks) {
      const int floor = 1 << Tavo::HyperCasualGame::Character::PlayerController::kTrackFloorLayer;
      if (lookAheadNext_) {
        const engine::Vector3 ahead = v.position + engine::Vector3::forward * kLookAhead;
        groundAhead_ = engine::Physics::Raycast(ahead, engine::Vector3::down, kGroundProbe, floor);
      } else {
        groundBelow_ = engine::Physics::Raycast(v.position, engine::Vector3::down, kGroundProbe, floor);
      }
      lookAheadNext_ = !lookAheadNext_;
    } else {
      groundAhead_ = groundBelow_ = true;  // seen afresh at the next way down
    }
    v.groundAhead = groundAhead_;
    v.groundBelow = groundBelow_;
  }
  if (v.state == static_cast<int>(State::Result)) {
    // The progression panel's "no, thanks" goes over the result panel when it shows: a look-up
    // by path each frame. The result panel's button is looked for once, and again if it went.
    engine::GameObject* way = engine::GameObject::Find(kResultButton);
    if (!way) {
      way = wayOn_.get();
      if (!way || !way->activeInHierarchy()) {
        way = FindResultPanelButton();
        wayOn_ = way;
      }
    }
    if (way) {
      v.resultButton = true;
      v.resultButtonAt = ScreenPoint(*way);
    }
  }
  return v;
}

void Autoplayer::Report(const AutoplayView& v) {
  if (v.state == lastState_) return;
  if (v.state == static_cast<int>(State::Goal))
    engine::Log::Info("Autoplay: " + std::to_string(v.didozi) + " didozi at the goal");
  if (v.state == static_cast<int>(State::GameOver))
    engine::Log::Info("Autoplay: stage " + std::to_string(v.stage + 1) + " lost");
  if (v.state == static_cast<int>(State::Result)) {
    resultStage_ = v.stage;  // already counted on: the stage just passed is this number
    goldAtResult_ = v.gold;
  } else if (resultStage_ >= 0 && v.state >= 0) {
    engine::Log::Info("Autoplay: stage " + std::to_string(resultStage_) + " paid " +
                      std::to_string(v.gold - goldAtResult_) + " coins");
    resultStage_ = -1;
  }
  lastState_ = v.state;
}

void Autoplayer::BeginFrame() {
  const double now = engine::Time::unscaledTime();
  const AutoplayView view = Look(now);
  Report(view);
  engine::Vector2 at;
  if (!Decide(view, now, at)) return;
  engine::ScriptedEvent e;
  e.kind = engine::ScriptedEvent::Tap;
  e.t = now;
  e.position = at;
  engine::Runtime::Current().GetSubsystem<engine::ScriptedInput>().Add({e});
}

}  // namespace didozi
