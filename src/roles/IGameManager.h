#pragma once
// What the game's parts may ask of the running game manager: its state, its events, the
// handlers it found and the turns of a stage. The game manager finds and drives every handler
// of the scene, so it sits at the top of src/; the folders below it reach it through this
// interface, which keeps the include graph of src/ a tree. GameManager is its one implementation.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "helper/GameState.h"

namespace engine {
class Camera;
}

namespace Tavo::Ads {
class IAdService;
}

namespace Tavo::HyperCasualGame {

namespace Character {
class PlayerController;
namespace Skin {
enum class SkinType : std::int32_t;
class SkinDefinition;
}
}  // namespace Character
namespace CameraView {
class CameraHandler;
}
namespace UI {
class IUIHandler;
class UIParticleEffectHandler;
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
namespace Stage {
class SavedTransfromInfo;
class StageCollidableDefinitionData;
}  // namespace Stage

class SceneHandler;
class LayerHandler;
class SkyboxHandler;
class VibrationHandler;

class IGameManager : public engine::MonoBehaviour {
 public:
  // The registered game manager of the running scene, or null.
  static IGameManager* sSingleton() { return sInstance_.get(); }

  virtual HyperCasualGame::GameState GameState() const = 0;
  virtual Character::PlayerController* Player1() const = 0;
  virtual CameraView::CameraHandler* CameraHandler() const = 0;
  // The camera the player sees through (the rig's), or null; for what is placed on the screen
  // from below the camera rig.
  virtual engine::Camera* MainCamera() const = 0;
  virtual UI::IUIHandler* UIHandler() const = 0;
  virtual UI::UIParticleEffectHandler* UIParticleEffectHandler() const = 0;
  virtual Setting::SettingHandler* SettingHandler() const = 0;
  virtual HyperCasualGame::SceneHandler* SceneHandler() const = 0;
  virtual Audio::AudioHandler* AudioHandler() const = 0;
  virtual HyperCasualGame::LayerHandler* LayerHandler() const = 0;
  virtual PushNotification::PushNotificationHandler* PushNotificationHandler() const = 0;
  virtual HyperCasualGame::SkyboxHandler* SkyboxHandler() const = 0;
  virtual Shop::ShopHandler* ShopHandler() const = 0;
  // The shop's skin catalogue, or null without a shop.
  virtual Character::Skin::SkinDefinition* SkinDefinition() const = 0;
  virtual HyperCasualGame::VibrationHandler* VibrationHandler() const = 0;
  virtual Ads::IAdService* AdServiceInit() const = 0;
  virtual Debugging::DebugHandler* DebugHandler() const = 0;

  virtual int Stage() const = 0;
  virtual bool IsRandomStage() const = 0;
  virtual int Gold() const = 0;
  virtual bool IsEquipRewardedSkin() const = 0;
  virtual Character::Skin::SkinType EquippedSkinType() const = 0;
  virtual bool IsEquipColaRewardedSkin() const = 0;
  virtual Character::Skin::SkinType EquippedColaSkinType() const = 0;
  virtual int RepeatFromStage() const = 0;
  virtual Stage::StageCollidableDefinitionData* StageCollidableDefinitionData() const = 0;
  // The number of stages in the stage list.
  virtual int StageCount() const = 0;
  // The stage index folded into the stage list.
  virtual int CurrentStage() const = 0;

  // Sound effects are on: the player's setting, on when there is no setting handler.
  virtual bool IsSFX() const = 0;
  // The phone may vibrate: the player's setting, off when there is no setting handler.
  virtual bool IsVibration() const = 0;

  virtual engine::Event<>& OnStartPlayingEvent() = 0;
  virtual engine::Event<>& OnReachedGoalEvent() = 0;
  // (new gold total, seconds the counter takes to roll to it)
  virtual engine::Event<int, float>& OnGetGoldEvent() = 0;

  // Registers this component as the single instance, or removes this one's object when a live
  // instance is already registered.
  virtual void CreateInstance() = 0;
  virtual void SetToBeforeGoal() = 0;
  virtual void SetToEndGoal() = 0;
  virtual void SetToEndAnimation() = 0;
  // Enters the goal; at most once per stage.
  virtual void HitGoal() = 0;
  virtual void GameOver() = 0;
  // Shows the result and advances the stage index (saved with the next save).
  virtual void ResultScreen(int coinCount) = 0;
  virtual bool IsReachTheEnd() const = 0;
  // The placed items of the stage to play; nothing for an index outside the stage list.
  virtual const std::vector<Stage::SavedTransfromInfo>* GetStageCollidable(std::optional<int> index = std::nullopt) = 0;
  virtual void ReplaceCollidableDefinitionData(Stage::StageCollidableDefinitionData* data) = 0;
  // Text that cannot be read keeps the stage list as it is.
  virtual void UpdateCollidableDefinitionData(const std::string& json) = 0;
  virtual void TimeScalePause(bool isOn) = 0;
  virtual void AddGold(int gold, float goldAddDuration, bool isSave) = 0;
  virtual void EquipSkin(Character::Skin::SkinType skinType, bool isRewardedSkin, bool isWearSkinNow) = 0;
  virtual void EquipColaSkin(Character::Skin::SkinType skinType, bool isColaRewardedSkin, bool isWearSkinNow) = 0;
  virtual void SaveGame() = 0;
  virtual void SaveBoughtSkin(Character::Skin::SkinType skinType) = 0;
  virtual const std::map<Character::Skin::SkinType, bool>& LoadBoughtSkins() = 0;
  virtual void SaveRewardProgression(int index, float value) = 0;
  virtual void LoadRewardProgression(int& index, float& value) = 0;

 protected:
  static inline engine::Ref<IGameManager> sInstance_;
};

}  // namespace Tavo::HyperCasualGame
