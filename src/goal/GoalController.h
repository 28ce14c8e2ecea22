#pragma once
// The goal of a stage: once the player has landed it takes the camera, flies the didozi into
// the cola bottle one by one, lets the bottle swell and bubble, and makes it erupt; the camera
// rig turns the eruption's peak into coins. When the player collects them it starts the coin
// icons' flight and adds the gold.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "goal/BottleHandler.h"
#include "goal/ColaDidozi.h"
#include "remote_tuning/IRemoteConfigUpdate.h"

namespace Tavo::HyperCasualGame {
class IGameManager;
}

namespace Tavo::HyperCasualGame::Shop {
class OnEnableSkinSelect;
}

namespace Tavo::HyperCasualGame::Character {
class PlayerController;
}

namespace Tavo::HyperCasualGame::Goal {
class RouletteStop;
}

namespace Tavo::HyperCasualGame::Goal {
class NormalButton_FlowOfCoins;
}

namespace Tavo::HyperCasualGame::Goal {

class PanelController;

class GoalController : public engine::MonoBehaviour,
                       public IRemoteConfigUpdate<RemoteService::GoalControllerUpdate> {
 public:
  Goal::ColaDidozi* ColaDidozi() const { return colaDidozi.get(); }
  Goal::BottleHandler* BottleHandler() const { return bottleHandler.get(); }
  float PlayerEndMoveDuration() const { return playerEndMoveDuration; }
  float Force() const { return force; }
  float MinJumpForce() const { return minJumpForce; }
  float MaxJumpForce() const { return maxJumpForce; }
  static float ScoreMultiplier() { return sScoreMultiplier; }

  // The eruption's impulse for a count of didozi.
  float JumpForce(int didozi) const;

  void FlyToCola();
  // The player's didozi are all in the bottle: bubbles, then the eruption.
  void HandleShootingBubblesUpward(Character::PlayerController* playerController);
  void StopBubbles();
  void FlowOfCoin(int totalCoins);
  // Re-dresses the bottle in the equipped cola skin.
  void ChangeSkin();
  void RCUpdate(RemoteService::GoalControllerUpdate updatedClass) override;

  // Read by tests and the debug screen.
  int ChangeCount() const { return changeCount; }
  int BubbleCount() const { return bubbleCount; }
  bool HasErupted() const { return hasErupted; }

  static void Reflect(engine::TypeInfo<GoalController>& t) {
    t.Field("colaDidozi", &GoalController::colaDidozi)
        .Field("bottleHandler", &GoalController::bottleHandler)
        .Field("bubblesTrans", &GoalController::bubblesTrans)
        .Field("playerEndMoveDuration", &GoalController::playerEndMoveDuration).Remote("PlayerEndMoveDuration", 0, 10)
        .Field("force", &GoalController::force).Remote("Force", 0, 2000)
        .Field("scoreMultiplier", &GoalController::scoreMultiplier).Remote("ScoreMultiplier", 0, 100)
        .Field("minJumpForce", &GoalController::minJumpForce).Remote("MinJumpForce", 0, 2000)
        .Field("maxJumpForce", &GoalController::maxJumpForce).Remote("MaxJumpForce", 0, 2000);
  }
  void DumpState(nlohmann::json& out) const override;

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Erupt(engine::Ref<Character::PlayerController> player);

  engine::Ref<Goal::ColaDidozi> colaDidozi;
  engine::Ref<Goal::BottleHandler> bottleHandler;
  engine::Ref<engine::Transform> bubblesTrans;
  float playerEndMoveDuration = 0.5f;
  float force = 100.0f;
  float scoreMultiplier = 1.0f;
  float minJumpForce = 40.0f;
  float maxJumpForce = 600.0f;
  static inline float sScoreMultiplier = 0.0f;
  static constexpr float kRigDepthBeforeBottle = 26.0f;
  engine::Ref<engine::Animator> cameraAnimator;
  engine::Ref<engine::Animator> cameraParentAnimator;
  engine::Ref<IGameManager> gm;
  engine::Ref<Goal::RouletteStop> rouletteStop;
  engine::Ref<Goal::NormalButton_FlowOfCoins> normalButtonFlowOfCoins;
  engine::Ref<Goal::PanelController> panelController;
  int changeCount = 0;
  // The bottle's skin switchers, found before the first frame.
  std::vector<engine::Ref<Shop::OnEnableSkinSelect>> onEnableSkinSelectArray;
  int bubbleCount = 0;
  bool hasErupted = false;
  bool hasPaid = false;  // the result screen pays once, by whichever of its two ways comes first
};

}  // namespace Tavo::HyperCasualGame::Goal
