#pragma once
// Plays the game through the same scripted finger as --input: it starts the stage, hops, leaves
// the result screen by its way on without an ad and closes an ad shown between stages. How it
// hops is its player model (docs/players.md): the steady player hops on a rhythm that keeps the
// didozi low enough for ground pickups and early where the track ahead ends; the casual, frantic
// and slow players tap as people do, with the noise, the reaction time and the lapses drawn from
// their own random stream, seeded by the run's seed, so a run of any of them replays exactly.
// Its taps go through the scripted finger, which keeps them, so a run can be written out and
// replayed.
#include <cstdint>
#include <random>
#include <vector>

#include "PlayerModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace didozi {

struct AutoplayView {
  int state = -1;                // the game manager's state, -1 without one
  int stage = 0;                 // the store's stage index
  int gold = 0;
  int didozi = 0;                // the character's count
  bool hasPlayer = false;
  engine::Vector3 position;      // the character
  engine::Vector3 velocity;
  bool groundBelow = true;       // track under the character
  bool groundAhead = true;       // track where the character will be in a moment
  bool resultButton = false;     // the result screen's way on is showing
  engine::Vector2 resultButtonAt;  // its centre, top-left pixels
  bool adClose = false;          // a full-screen ad is up and may be closed
  engine::Vector2 adCloseAt;
};

class Autoplayer : public engine::Subsystem {
 public:
  static constexpr double kRhythm = 0.9;       // seconds between hops on open track
  static constexpr double kEarliestHop = 0.3;  // a hop over a gap may come this soon after the last
  static constexpr double kStartAfter = 1.2;   // the title screen is shown before the first tap
  static constexpr double kButtonEvery = 1.0;  // seconds between presses of a result button
  static constexpr float kLookAhead = 2.5f;    // metres ahead of the character that it checks
  static constexpr engine::Vector2 kTapAt{540.0f, 1400.0f};

  // The people: each a rhythm (seconds between taps, the tempo drifting inside the range), the
  // time it takes to answer what the track shows and how often that answer comes late.
  struct Human {
    double slowestTempo, fastestTempo;  // the range of the tempo, seconds between taps
    double reactFrom, reactTo;          // reaction delay to the track's edge, seconds
    double lateChance;                  // a lapse: the answer comes late by lateFrom..lateTo more
    double lateFrom, lateTo;
  };
  static constexpr Human kCasual{1.0, 0.5, 0.2, 0.35, 0.15, 0.15, 0.45};
  static constexpr Human kSlow{1.6, 0.9, 0.25, 0.45, 0.25, 0.2, 0.5};
  static constexpr double kTempoDrift = 0.04;   // sd of the tempo's change from tap to tap, seconds
  static constexpr double kMotorNoise = 0.05;   // sd of one interval, a share of the tempo
  static constexpr double kFastestTap = 0.11;   // no finger taps twice sooner
  // The frantic player: bursts of burstFrom..burstTo taps at 5-8 taps a second, short pauses.
  static constexpr int kBurstFrom = 3, kBurstTo = 8;
  static constexpr double kBurstRateFrom = 5.0, kBurstRateTo = 8.0;
  static constexpr double kPauseFrom = 0.25, kPauseTo = 0.7;

  // Before the first frame: who plays, and the seed of their random stream (the run's seed).
  void Play(PlayerModel model, unsigned seed);
  PlayerModel Model() const { return model_; }

  // What to do now for what the character sees: a tap position, or nothing. Pure, so tests and
  // the benchmark can drive it without a scene.
  bool Decide(const AutoplayView& view, double now, engine::Vector2& tapAt);

  void BeginFrame() override;
  int Order() const override { return -300; }  // before the scripted finger applies its queue


 private:
  AutoplayView Look(double now);
  static engine::GameObject* FindResultPanelButton();
  // Log lines the stage validator reads: the count at the goal line, a loss and what the stage paid.
  void Report(const AutoplayView& view);
  static engine::Vector2 ScreenPoint(const engine::GameObject& button);
  bool Wants(const AutoplayView& view, double now, engine::Vector2& tapAt);
  bool DecideAsPerson(const AutoplayView& view, double now);
  double NextInterval();
  double Uniform(double from, double to);
  double Gauss(double sd);
  double lastTap_ = -1e9;
  PlayerModel model_ = PlayerModel::Steady;
  std::mt19937_64 random_;        // the person's own: the game's random stream is left alone
  double nextTap_ = -1.0;         // the person's next tap on the rhythm; < 0 before the first
  double answerAt_ = -1.0;        // a tap that answers the track's edge, pending; < 0: none
  bool sawEdge_ = false;          // the edge was in view at the last look
  double tempo_ = 0.0;
  int burstLeft_ = 0;
  double burstInterval_ = 0.0;
  int lastState_ = -1;
  bool groundAhead_ = true, groundBelow_ = true, lookAheadNext_ = true;
  engine::Ref<engine::GameObject> wayOn_;  // the result screen's button, once found
  int resultStage_ = -1;  // the stage whose result is showing, until its pay is counted
  int goldAtResult_ = 0;
};

}  // namespace didozi
