#pragma once
// The one central component of the game scene: the state machine of a stage, the stage index,
// the gold and the equipped skins, and a reference to every handler of the scene. A new one is
// made with every scene load (each stage reloads the scene), so the state always starts at
// TitleScreen; progress lives in the store between stages.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/services/ProgressionAnalytics.h"
#include "engine/reflect/TypeInfo.h"
#include "roles/GameState.h"
#include "roles/IGameManager.h"
#include "game/ILoad.h"
#include "game/SaveInfo.h"
#include "game/StageBounds.h"
#include "helper/CoroutineRun.h"
// The accessors of the ad service and the UI handler return the concrete handlers where the
// interface returns what the folders below may ask of them.
#include "services/AdServiceInit.h"
#include "ui/UIHandler.h"
#include "skin/IWardrobe.h"
#include "skin/SkinType.h"
#include "stage/IStageList.h"
#include "stage/SavedTransfromInfo.h"
#include "stage/StageCollidableDefinitionData.h"

namespace Tavo::HyperCasualGame {
class SaveHandler;
}
namespace Tavo::HyperCasualGame::Goal {
class GoalController;
}
namespace Tavo::HyperCasualGame::Setting {
class SkyboxHandler;
}
namespace Tavo::HyperCasualGame::Audio {
class VibrationHandler;
}

namespace Tavo::HyperCasualGame {

namespace Character {
class PlayerController;
namespace Skin {
class SkinDefinition;
}
}  // namespace Character
namespace CameraView {
class CameraHandler;
}
namespace UI {
class UIParticleEffectHandler;
}
namespace Setting {
class SettingHandler;
}
namespace Audio {
class AudioHandler;
}
namespace PushNotification {
class PushNotificationHandler;
}
namespace Shop {
class ShopHandler;
}
namespace Debugging {
class DebugHandler;
}
namespace Stage {
}

class SceneHandler;
class LayerHandler;
class LevelChanger;

class GameManager : public IGameManager,
                    public Character::Skin::IWardrobe,
                    public Stage::IStageList,
                    public HyperCasualGame::ILoad<HyperCasualGame::SaveInfo> {
 public:
  // Registers before every other component's creation step reads the single instance.
  static constexpr int ExecutionOrder = -100;
  // A character that has not landed this long after the goal line is set down on the nearest
  // reward floor (a normal landing takes about a second).
  static constexpr float kLandingTimeout = 3.0f;
  // Where it is set down: this high over the floor's top, this far inside its edges.
  static constexpr float kSetDownLift = 0.5f;
  static constexpr float kSetDownInset = 0.75f;

  static GameManager* sSingleton() { return static_cast<GameManager*>(IGameManager::sSingleton()); }

  HyperCasualGame::GameState GameState() const override { return gameState; }
  Character::PlayerController* Player1() const;
  CameraView::CameraHandler* CameraHandler() const;
  engine::Camera* MainCamera() const override;
  UI::UIHandler* UIHandler() const override;
  UI::UIParticleEffectHandler* UIParticleEffectHandler() const;
  Setting::SettingHandler* SettingHandler() const;
  bool IsSFX() const override;
  bool IsVibration() const override;
  HyperCasualGame::SceneHandler* SceneHandler() const;
  Audio::AudioHandler* AudioHandler() const;
  HyperCasualGame::LayerHandler* LayerHandler() const;
  PushNotification::PushNotificationHandler* PushNotificationHandler() const;
  Setting::SkyboxHandler* SkyboxHandler() const;
  Shop::ShopHandler* ShopHandler() const;
  Character::Skin::SkinDefinition* SkinDefinition() const;
  Audio::VibrationHandler* VibrationHandler() const;
  Ads::AdServiceInit* AdServiceInit() const override;
  Debugging::DebugHandler* DebugHandler() const;

  int Stage() const override { return stage; }
  bool IsRandomStage() const override { return isRandomStage; }
  int Gold() const override { return gold; }
  bool IsEquipRewardedSkin() const override { return isEquipRewardedSkin; }
  Character::Skin::SkinType EquippedSkinType() const override { return equippedSkinType; }
  bool IsEquipColaRewardedSkin() const override { return isEquipColaRewardedSkin; }
  Character::Skin::SkinType EquippedColaSkinType() const override { return equippedColaSkinType; }
  int RepeatFromStage() const override { return repeatFromStage; }
  Stage::StageCollidableDefinitionData* StageCollidableDefinitionData() const override {
    return stageCollidableDefinitionData.get();
  }
  // The number of stages in the stage list.
  int StageCount() const override;
  // The stage index folded into the stage list.
  int CurrentStage() const override;

  engine::Event<>& OnStartPlayingEvent() override { return onStartPlayingEvent; }
  engine::Event<>& OnReachedGoalEvent() override { return onReachedGoalEvent; }
  // (new gold total, seconds the counter takes to roll to it)
  engine::Event<int, float>& OnGetGoldEvent() override { return onGetGoldEvent; }

  // Registers this component as the single instance, or removes this one's object when a live
  // instance is already registered.
  void CreateInstance() override;
  void SetToBeforeGoal() override;
  void SetToEndGoal() override;
  void SetToEndAnimation() override;
  // Enters the goal; at most once per stage.
  void HitGoal() override;
  void GameOver() override;
  // Shows the result and advances the stage index (saved with the next save).
  void ResultScreen(int coinCount) override;
  bool IsReachTheEnd() const override;
  // The placed items of the stage to play; nothing for an index outside the stage list.
  const std::vector<Stage::SavedTransfromInfo>* GetStageCollidable(std::optional<int> index = std::nullopt) override;
  void ReplaceCollidableDefinitionData(Stage::StageCollidableDefinitionData* data) override;
  // Text that cannot be read keeps the stage list as it is.
  void UpdateCollidableDefinitionData(const std::string& json) override;
  void TimeScalePause(bool isOn) override;
  void AddGold(int gold, float goldAddDuration, bool isSave) override;
  void EquipSkin(Character::Skin::SkinType skinType, bool isRewardedSkin, bool isWearSkinNow) override;
  void EquipColaSkin(Character::Skin::SkinType skinType, bool isColaRewardedSkin, bool isWearSkinNow) override;
  void SaveGame() override;
  void SaveBoughtSkin(Character::Skin::SkinType skinType) override;
  const std::map<Character::Skin::SkinType, bool>& LoadBoughtSkins() override;
  void SaveRewardProgression(int index, float value) override;
  void LoadRewardProgression(int& index, float& value) override;

  void Load(HyperCasualGame::SaveInfo saveInfo) override;

  static void Reflect(engine::TypeInfo<GameManager>& t) {
    t.Field("stageCollidableDefinitionData", &GameManager::stageCollidableDefinitionData)
        .Field("repeatFromStage", &GameManager::repeatFromStage);
  }
  void DumpState(nlohmann::json& out) const override;

 protected:
  void* FindByType(const std::type_info& type) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetToPlaying();
  bool IsProgression();
  void InitializeSDK();
  void SaveToAnalytic(engine::ProgressionStatus status);
  void NextStage();
  std::string StageNumberText() const;
  // Holds a playing character to the stage's bounds: past the goal line is the goal, below the
  // floors or the fall-outs a fall.
  void WatchPlayer();
  const StageBounds& Bounds();


  HyperCasualGame::GameState gameState = HyperCasualGame::GameState::TitleScreen;
  engine::AssetRef<Stage::StageCollidableDefinitionData> stageCollidableDefinitionData;
  int repeatFromStage = 1;
  engine::Ref<Character::PlayerController> player1;
  engine::Ref<CameraView::CameraHandler> cameraHandler;
  engine::Ref<UI::UIHandler> uiHandler;
  engine::Ref<UI::UIParticleEffectHandler> uiParticleEffectHandler;
  engine::Ref<Setting::SettingHandler> settingHandler;
  engine::Ref<HyperCasualGame::SceneHandler> sceneHandler;
  engine::Ref<Audio::AudioHandler> audioHandler;
  engine::Ref<HyperCasualGame::LayerHandler> layerHandler;
  engine::Ref<PushNotification::PushNotificationHandler> pushNotificationHandler;
  engine::Ref<Setting::SkyboxHandler> skyboxHandler;
  engine::Ref<Shop::ShopHandler> shopHandler;
  engine::Ref<Audio::VibrationHandler> vibrationHandler;
  engine::Ref<Ads::AdServiceInit> adServiceInit;
  engine::Ref<Debugging::DebugHandler> debugHandler;
  int stage = 0;
  bool isRandomStage = false;
  int gold = 0;
  bool isEquipRewardedSkin = false;
  Character::Skin::SkinType equippedSkinType = Character::Skin::SkinType::Default;
  bool isEquipColaRewardedSkin = false;
  Character::Skin::SkinType equippedColaSkinType = Character::Skin::SkinType::Default;
  engine::Event<> onStartPlayingEvent;
  engine::Event<> onReachedGoalEvent;
  engine::Event<int, float> onGetGoldEvent;
  // The restart handler's subscription to the scene handler, kept to take it back.
  std::optional<engine::EventToken> restartAct;
  engine::Ref<LevelChanger> levelChanger;
  engine::Ref<HyperCasualGame::SaveHandler> saveHandler;
  engine::Ref<Goal::GoalController> goalController;
  // Where NextStage was subscribed, to unsubscribe it again.
  engine::Ref<UI::UIFromPoolToEndRandom> nextStageIconHandler;
  engine::Ref<Shop::SilhouetteHandler> nextStageSilhouetteHandler;
  // Read from the stage once it is laid out.
  StageBounds stageBounds;
  double nextBoundsLook = 0.0;
};

}  // namespace Tavo::HyperCasualGame

