#pragma once
// The stage's progress bar: the current and next stage numbers, and a player icon that slides
// from its start towards the goal icon as the player nears the goal.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/TextLabel.h"
#include "helper/CoroutineRun.h"

namespace Tavo::HyperCasualGame::UI {

class ProgressBar : public engine::MonoBehaviour {
 public:
  bool IsInitialized() const { return isInitialized; }

  void Initialize();
  // Places `currentTrans` between the icon positions by how much of `goalMagnitude` is left
  // between the two world positions (axes marked in disregardAxis left out).
  void MoveIcon(engine::Transform& currentTrans, engine::Vector3 startPos, engine::Vector3 endPos, float goalMagnitude,
                engine::Vector3 iconStartPos, engine::Vector3 iconEndPos);

  static void Reflect(engine::TypeInfo<ProgressBar>& t) {
    t.Field("currentStage", &ProgressBar::currentStage)
        .Field("nextStage", &ProgressBar::nextStage)
        .Field("playerIcon", &ProgressBar::playerIcon)
        .Field("goalIcon", &ProgressBar::goalIcon)
        .Field("disregardAxis", &ProgressBar::disregardAxis);
  }

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  // The stage's goal marker and the player's distance to it now.
  void FindGoal();

  engine::Ref<engine::TextLabel> currentStage;
  engine::Ref<engine::TextLabel> nextStage;
  engine::Ref<engine::Transform> playerIcon;
  engine::Ref<engine::Transform> goalIcon;
  engine::Vector3 disregardAxis;
  engine::Ref<engine::Transform> player;
  engine::Ref<engine::Transform> playerGoal;
  float playerGoalMagnitude = 0.0f;
  engine::Vector3 playerIconStartPos;
  bool isInitialized = false;
  Helper::CoroutineRunPtr waitCR;
};

}  // namespace Tavo::HyperCasualGame::UI
