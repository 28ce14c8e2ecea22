#pragma once
// The turns of a stage, as the parts that play one see them: its state and index, the two
// events everyone listens for, and the calls that move the stage on (the goal line, a hazard,
// the eruption's peak). GameManager is its one implementation.
#include <optional>

#include "engine/core/Event.h"
#include "roles/GameState.h"

namespace Tavo::HyperCasualGame {

class IStageFlow {
 public:
  virtual ~IStageFlow() = default;

  virtual HyperCasualGame::GameState GameState() const = 0;
  virtual bool IsReachTheEnd() const = 0;
  virtual int Stage() const = 0;
  virtual bool IsRandomStage() const = 0;
  virtual int RepeatFromStage() const = 0;
  // The number of stages in the stage list.
  virtual int StageCount() const = 0;
  // The stage index folded into the stage list.
  virtual int CurrentStage() const = 0;

  virtual engine::Event<>& OnStartPlayingEvent() = 0;
  virtual engine::Event<>& OnReachedGoalEvent() = 0;

  virtual void SetToBeforeGoal() = 0;
  virtual void SetToEndGoal() = 0;
  virtual void SetToEndAnimation() = 0;
  // Enters the goal; at most once per stage.
  virtual void HitGoal() = 0;
  virtual void GameOver() = 0;
  // Shows the result and advances the stage index (saved with the next save).
  virtual void ResultScreen(int coinCount) = 0;
  virtual void TimeScalePause(bool isOn) = 0;
};

}  // namespace Tavo::HyperCasualGame
