#pragma once
// What the player has earned and keeps between stages, in plain numbers: the gold with its
// counter's event, the progression reward's state, and the save that writes them.
// GameManager is its one implementation; the skins the player owns are skin/IWardrobe.
#include "engine/core/Event.h"

namespace Tavo::HyperCasualGame {

class IProgress {
 public:
  virtual ~IProgress() = default;

  virtual int Gold() const = 0;
  virtual void AddGold(int gold, float goldAddDuration, bool isSave) = 0;
  // (new gold total, seconds the counter takes to roll to it)
  virtual engine::Event<int, float>& OnGetGoldEvent() = 0;
  virtual void SaveRewardProgression(int index, float value) = 0;
  virtual void LoadRewardProgression(int& index, float& value) = 0;
  virtual void SaveGame() = 0;
};

}  // namespace Tavo::HyperCasualGame
