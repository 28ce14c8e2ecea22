#pragma once
// The text a pickup pops up when it is collected ("+1"); an empty text pops up nothing.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Effects {

class ScoreSet : public engine::MonoBehaviour {
 public:
  const std::string& Score() const { return score; }

  static void Reflect(engine::TypeInfo<ScoreSet>& t) { t.Field("score", &ScoreSet::score); }

 private:
  std::string score;
};

}  // namespace Tavo::HyperCasualGame::Effects
