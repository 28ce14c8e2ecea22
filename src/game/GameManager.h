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
#include "engine/platform/ProgressionAnalytics.h"
#include "engine/reflect/TypeInfo.h"
#include "game/GameState.h"
#include "game/ILoad.h"
#include "game/SaveInfo.h"
#include "helper/CoroutineRun.h"
#include "shop/SkinType.h"
#include "stage/SavedTransfromInfo.h"
#include "stage/StageCollidableDefinitionData.h"

namespace Tavo::Ads {
class AdServiceInit;
}

namespace Tavo::HyperCasualGame {

namespace Character {
class PlayerController;
}
namespace CameraView {
class CameraHandler;
}
namespace UI {
class UIHandler;
class UIParticleEffectHandler;
class UIFromPoolToEndRandom;
class SilhouetteHandler;
}  // namespace UI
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
namespace Save {
class SaveHandler;
}
namespace Stage {
class GoalController;
}

class SceneHandler;
class LayerHandler;
class SkyboxHandler;
class VibrationHandler;
class LevelChanger;

class GameManager : public engine::MonoBehaviour, public Save::ILoad<Save::SaveInfo> {
 public:
  // Registers before every other component's creation step reads the single instance.
  static constexpr int ExecutionOrder = -100;

  static GameManager* sSingleton() { return sSingleton_.get(); }

  HyperCasualGame::GameState GameState() const { return gameState; }
  Character::PlayerController* Player1() const;
  CameraView::CameraHandler* CameraHandler() const;
  UI::UIHandler* UIHandler() const;
  UI::UIParticleEffectHandler* UIParticleEffectHandler() const;
  Setting::SettingHandler* SettingHandler() const;
  HyperCasualGame::SceneHandler* SceneHandler() const;
  Audio::AudioHandler* AudioHandler() const;
  HyperCasualGame::LayerHandler* LayerHandler() const;
  PushNotification::PushNotificationHandler* PushNotificationHandler() const;
  HyperCasualGame::SkyboxHandler* SkyboxHandler() const;
  Shop::ShopHandler* ShopHandler() const;
  HyperCasualGame::VibrationHandler* VibrationHandler() const;
  Ads::AdServiceInit* AdServiceInit() const;
  Debugging::DebugHandler* DebugHandler() const;

  int Stage() const { return stage; }
  bool IsRandomStage() const { return isRandomStage; }
  int Gold() const { return gold; }
  bool IsEquipRewardedSkin() const { return isEquipRewardedSkin; }
  Character::Skin::SkinType EquippedSkinType() const { return equippedSkinType; }
  bool IsEquipColaRewardedSkin() const { return isEquipColaRewardedSkin; }
  Character::Skin::SkinType EquippedColaSkinType() const { return equippedColaSkinType; }
  int RepeatFromStage() const { return repeatFromStage; }
  Stage::StageCollidableDefinitionData* StageCollidableDefinitionData() const {
    return stageCollidableDefinitionData.get();
  }
  // The number of stages in the stage list.
  int StageCount() const;
  // The stage index folded into the stage list.
  int CurrentStage() const;

  engine::Event<>& OnStartPlayingEvent() { return onStartPlayingEvent; }
  engine::Event<>& OnReachedGoalEvent() { return onReachedGoalEvent; }
  // (new gold total, seconds the counter takes to roll to it)
  engine::Event<int, float>& OnGetGoldEvent() { return onGetGoldEvent; }

  // Registers this component as the single instance, or removes this one's object when a live
  // instance is already registered.
  void CreateInstance();
  void SetToBeforeGoal();
  void SetToEndGoal();
  void SetToEndAnimation();
  // Enters the goal; at most once per stage.
  void HitGoal();
  void GameOver();
  // Shows the result and advances the stage index (saved with the next save).
  void ResultScreen(int coinCount);
  bool IsReachTheEnd() const;
  // The placed items of the stage to play; nothing for an index outside the stage list.
  const std::vector<Stage::SavedTransfromInfo>* GetStageCollidable(std::optional<int> index = std::nullopt);
  void ReplaceCollidableDefinitionData(Stage::StageCollidableDefinitionData* data);
  // Text that cannot be read keeps the stage list as it is.
  void UpdateCollidableDefinitionData(const std::string& json);
  void TimeScalePause(bool isOn);
  void AddGold(int gold, float goldAddDuration, bool isSave);
  void EquipSkin(Character::Skin::SkinType skinType, bool isRewardedSkin, bool isWearSkinNow);
  void EquipColaSkin(Character::Skin::SkinType skinType, bool isColaRewardedSkin, bool isWearSkinNow);
  void SaveGame();
  void SaveBoughtSkin(Character::Skin::SkinType skinType);
  const std::map<Character::Skin::SkinType, bool>& LoadBoughtSkins();
  void SaveRewardProgression(int index, float value);
  void LoadRewardProgression(int& index, float& value);

  void Load(Save::SaveInfo saveInfo) override;

  static void Reflect(engine::TypeInfo<GameManager>& t) {
    t.Field("stageCollidableDefinitionData", &GameManager::stageCollidableDefinitionData)
        .Field("repeatFromStage", &GameManager::repeatFromStage);
  }
  void DumpState(nlohmann::json& out) const override;

 protected:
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

  static inline engine::Ref<GameManager> sSingleton_;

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
  engine::Ref<HyperCasualGame::SkyboxHandler> skyboxHandler;
  engine::Ref<Shop::ShopHandler> shopHandler;
  engine::Ref<HyperCasualGame::VibrationHandler> vibrationHandler;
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
  engine::Ref<Save::SaveHandler> saveHandler;
  engine::Ref<Stage::GoalController> goalController;
  // Where NextStage was subscribed, to unsubscribe it again.
  engine::Ref<UI::UIFromPoolToEndRandom> nextStageIconHandler;
  engine::Ref<UI::SilhouetteHandler> nextStageSilhouetteHandler;
};

}  // namespace Tavo::HyperCasualGame
