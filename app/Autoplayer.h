#pragma once
// Plays the game as a steady player would, through the same scripted finger as --input: it
// starts the stage, hops on a rhythm that keeps the didozi low enough for ground pickups, hops
// early when the track ahead ends, leaves the result screen by its way on without an ad and
// closes an ad shown between stages.
// Its taps go through the scripted finger, which keeps them, so a run can be written out and
// replayed.
#include <vector>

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

  // What to do now for what the character sees: a tap position, or nothing. Pure, so tests and
  // the benchmark can drive it without a scene.
  bool Decide(const AutoplayView& view, double now, engine::Vector2& tapAt);

  void BeginFrame() override;
  int Order() const override { return -300; }  // before the scripted finger applies its queue


 private:
  AutoplayView Look(double now);
  static engine::GameObject* FindResultPanelButton();
  // Log lines the stage validator reads: the count at the goal line and what the stage paid.
  void Report(const AutoplayView& view);
  static engine::Vector2 ScreenPoint(const engine::GameObject& button);
  double lastTap_ = -1e9;
  int lastState_ = -1;
  bool groundAhead_ = true, groundBelow_ = true, lookAheadNext_ = true;
  engine::Ref<engine::GameObject> wayOn_;  // the result screen's button, once found
  int resultStage_ = -1;  // the stage whose result is showing, until its pay is counted
  int goldAtResult_ = 0;
};

}  // namespace didozi
