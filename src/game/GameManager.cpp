#include "game/GameManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "audio/AudioHandler.h"
#include "camera_view/CameraHandler.h"
#include "helper/MathHelper.h"
#include "camera_view/CameraSetAwake.h"
#include "character/PlayerController.h"
#include "debugging/DebugHandler.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "layers/LayerHandler.h"
#include "transition/LevelChanger.h"
#include "game/SaveHandler.h"
#include "transition/SceneHandler.h"
#include "goal/BottleHandler.h"
#include "goal/GoalController.h"
#include "goal/NormalButton_FlowOfCoins.h"
#include "goal/RouletteStop.h"
#include "helper/CoroutineHelper.h"
#include "helper/StringHelper.h"
#include "helper/UIHelper.h"
#include "services/AdServiceInit.h"
#include "services/PushNotificationHandler.h"
#include "services/RemoteServiceInit.h"
#include "setting/SettingHandler.h"
#include "setting/SkyboxHandler.h"
#include "audio/VibrationHandler.h"
#include "shop/ShopHandler.h"
#include "shop/SilhouetteHandler.h"
#include "skin/SkinController.h"
#include "ui/UIFromPoolToEndRandom.h"
#include "ui/UIHandler.h"
#include "ui/UIParticleEffectHandler.h"

namespace Tavo::HyperCasualGame {

using Helper::CoroutineHelper;
using State = HyperCasualGame::GameState;

Character::PlayerController* GameManager::Player1() const { return player1.get(); }
CameraView::CameraHandler* GameManager::CameraHandler() const { return cameraHandler.get(); }
engine::Camera* GameManager::MainCamera() const { return cameraHandler ? cameraHandler->Camera() : nullptr; }
UI::UIHandler* GameManager::UIHandler() const { return uiHandler.get(); }
UI::UIParticleEffectHandler* GameManager::UIParticleEffectHandler() const { return uiParticleEffectHandler.get(); }
Setting::SettingHandler* GameManager::SettingHandler() const { return settingHandler.get(); }
bool GameManager::IsSFX() const { return !settingHandler || settingHandler->IsSFX(); }
bool GameManager::IsVibration() const { return settingHandler && settingHandler->IsVibration(); }
HyperCasualGame::SceneHandler* GameManager::SceneHandler() const { return sceneHandler.get(); }
Audio::AudioHandler* GameManager::AudioHandler() const { return audioHandler.get(); }
HyperCasualGame::LayerHandler* GameManager::LayerHandler() const { return layerHandler.get(); }
PushNotification::PushNotificationHandler* GameManager::PushNotificationHandler() const { return pushNotificationHandler.get(); }
Setting::SkyboxHandler* GameManager::SkyboxHandler() const { return skyboxHandler.get(); }
Shop::ShopHandler* GameManager::ShopHandler() const { return shopHandler.get(); }
Character::Skin::SkinDefinition* GameManager::SkinDefinition() const {
  return shopHandler ? shopHandler->SkinDefinition() : nullptr;
}
Audio::VibrationHandler* GameManager::VibrationHandler() const { return vibrationHandler.get(); }
Ads::AdServiceInit* GameManager::AdServiceInit() const { return adServiceInit.get(); }
Debugging::DebugHandler* GameManager::DebugHandler() const { return debugHandler.get(); }

void* GameManager::FindByType(const std::type_info& type) {
  // Each pointer is converted to the type asked for before it loses its type: a role is a base
  // of GameManager at its own offset.
  if (type == typeid(Character::PlayerController)) return Player1();
  if (type == typeid(CameraView::CameraHandler)) return CameraHandler();
  if (type == typeid(UI::UIParticleEffectHandler)) return UIParticleEffectHandler();
  if (type == typeid(Setting::SettingHandler)) return SettingHandler();
  if (type == typeid(HyperCasualGame::SceneHandler)) return SceneHandler();
  if (type == typeid(Audio::AudioHandler)) return AudioHandler();
  if (type == typeid(HyperCasualGame::LayerHandler)) return LayerHandler();
  if (type == typeid(PushNotification::PushNotificationHandler)) return PushNotificationHandler();
  if (type == typeid(Setting::SkyboxHandler)) return SkyboxHandler();
  if (type == typeid(Shop::ShopHandler)) return ShopHandler();
  if (type == typeid(Character::Skin::SkinDefinition)) return SkinDefinition();
  if (type == typeid(Audio::VibrationHandler)) return VibrationHandler();
  if (type == typeid(Debugging::DebugHandler)) return DebugHandler();
  if (type == typeid(Goal::RouletteStop)) return uiHandler ? uiHandler->MinigameRouletteStop() : nullptr;
  if (type == typeid(Goal::NormalButton_FlowOfCoins)) return uiHandler ? uiHandler->NormalButtonFlowOfCoins() : nullptr;
  if (type == typeid(Character::Skin::IWardrobe)) return static_cast<Character::Skin::IWardrobe*>(this);
  if (type == typeid(Stage::IStageList)) return static_cast<Stage::IStageList*>(this);
  return nullptr;
}

// Zero when no stage list is set; callers must expect that.
int GameManager::StageCount() const {
  const auto* data = stageCollidableDefinitionData.get();
  return data ? static_cast<int>(data->StageCollidableList().size()) : 0;
}

int GameManager::CurrentStage() const {
  const int n = StageCount();
  // Wraps over the whole list: stage 12 of 10 gives index 2. The test keeps an empty list from
  // dividing by zero. GetStageCollidable follows its own repeat rule once the list is used up.
  return n == 0 ? stage : stage % n;
}

void GameManager::CreateInstance() {
  // A manager left over from the previous load of the scene reads as gone here.
  if (sInstance && sInstance.get() != this && !sInstance->IsPendingDestroy()) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  sInstance = this;
}

void GameManager::Awake() {
  CreateInstance();
  if (sInstance.get() != this) return;

  if (engine::Application::isMobilePlatform()) {
    engine::Application::SetTargetFrameRate(60);
    engine::QualitySettings::SetVSyncCount(0);
  } else {
    engine::Application::SetTargetFrameRate(-1);
  }
  engine::Screen::SetSleepTimeout(static_cast<int>(engine::SleepTimeout::NeverSleep));

  if (engine::GameObject* player = engine::GameObject::FindWithTag("Player"))
    player1 = player->GetComponentInChildren<Character::PlayerController>();
  // By its tag: the game manager wakes first, before the main camera has registered itself.
  if (engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera"))
    cameraHandler = camera->GetComponentInParent<CameraView::CameraHandler>();

  pushNotificationHandler = GetComponentInChildren<PushNotification::PushNotificationHandler>(true);
  settingHandler = GetComponentInChildren<Setting::SettingHandler>(true);
  sceneHandler = GetComponentInChildren<HyperCasualGame::SceneHandler>(true);
  audioHandler = GetComponentInChildren<Audio::AudioHandler>(true);
  layerHandler = GetComponentInChildren<HyperCasualGame::LayerHandler>(true);
  skyboxHandler = GetComponentInChildren<Setting::SkyboxHandler>(true);
  levelChanger = GetComponentInChildren<LevelChanger>(true);
  vibrationHandler = GetComponentInChildren<Audio::VibrationHandler>(true);
  saveHandler = GetComponentInChildren<HyperCasualGame::SaveHandler>(true);
  debugHandler = GetComponentInChildren<Debugging::DebugHandler>(true);

  // The ad service lives for the whole run; the copy a reload brings removes itself.
  adServiceInit = Ads::AdServiceInit::sSingleton();
  if (!adServiceInit) adServiceInit = engine::GameObject::FindObjectOfType<Ads::AdServiceInit>();
  uiHandler = engine::GameObject::FindObjectOfType<UI::UIHandler>();
  uiParticleEffectHandler = engine::GameObject::FindObjectOfType<UI::UIParticleEffectHandler>();
  shopHandler = engine::GameObject::FindObjectOfType<Shop::ShopHandler>();

  for (auto* camera : engine::GameObject::FindObjectsOfType<CameraView::CameraSetAwake>(true))
    camera->InitializeCamera();

  if (debugHandler) {
    // The debug shortcuts that reach the player and the bottle, which the debug handler sits below.
    engine::Ref<GameManager> self(this);
    debugHandler->OnCollectCoinKeyEvent().Subscribe([self](int count) {
      if (self && self->player1) self->player1->CollectCoin(count, Helper::ArithmeticOperator::Addition);
    });
    debugHandler->OnBottleKeyEvent().Subscribe([] {
      if (auto* bottle = engine::GameObject::FindObjectOfType<Goal::BottleHandler>()) bottle->ExpandWaitAndShrink();
    });
  }

  if (sceneHandler) {
    engine::Ref<GameManager> self(this);
    // A restart also stops a vibration that is still running.
    restartAct = sceneHandler->OnRestartGame().Subscribe([self] {
      if (!self) return;
      self->gameState = State::Restart;
      if (self->vibrationHandler) self->vibrationHandler->StopVibration();
    });
  }
}

void GameManager::Start() {
  if (saveHandler) saveHandler->LoadGame();

  if (IsProgression()) {
    if (uiHandler) {
      uiHandler->SetToProgressionRewardSkins();
      if (Shop::SilhouetteHandler* silhouette = uiHandler->SilhouetteHandler()) {
        silhouette->OnButtonPress().Subscribe(this, &GameManager::NextStage);
        nextStageSilhouetteHandler = silhouette;
      }
    }
  } else if (uiHandler) {
    if (UI::UIFromPoolToEndRandom* icons = uiHandler->IconHandler()) {
      icons->OnFinishSpawn().Subscribe(this, &GameManager::NextStage);
      nextStageIconHandler = icons;
    }
  }

  onGetGoldEvent.Invoke(gold, 0.0f);
  InitializeSDK();

  engine::Ref<GameManager> self(this);
  CoroutineHelper::WaitFor(1.0f, [self] {
    if (!self) return;
    self->gameState = State::StageStart;
    if (self->uiHandler) self->uiHandler->EnableGuidePanel(true);
    // The banner is switched on once and stays.
    if (self->adServiceInit && !self->adServiceInit->IsBannerShowing()) self->adServiceInit->ToggleBannerVisibilityAds();
  });

  if (shopHandler) shopHandler->HandleExclamationMark();
}

void GameManager::Update() {
  // A finger held since before the wait ended starts the stage in the first frame it may.
  if (engine::Input::GetMouseButton(0) && gameState == State::StageStart &&
      !Helper::UIHelper::IsHittingUILayer(HyperCasualGame::LayerHandler::UILayer()))
    SetToPlaying();
  if (gameState == State::Playing) WatchPlayer();
  // Found while the stage waits for its first tap, with the stage's build, not in play.
  else if (gameState == State::StageStart) (void)Bounds();
}

const StageBounds& GameManager::Bounds() {
  // The spawner lays the stage out after the first frames; until the goal is there, look again,
  // once a second (a look walks the scene).
  if (!stageBounds.IsValid() && engine::Time::unscaledTime() >= nextBoundsLook) {
    stageBounds = StageBounds::FromScene();
    nextBoundsLook = engine::Time::unscaledTime() + 1.0;
  }
  return stageBounds;
}

void GameManager::WatchPlayer() {
  if (!player1) return;
  const StageBounds& bounds = Bounds();
  const engine::Vector3 p = player1->Center();
  // The contacts end the stage as a rule; these catch what the bodies let slip: the goal line
  // flown over or passed between two physics steps, a fall under the floors or beside every
  // fall-out.
  if (bounds.IsBelowFallOuts(p) || (bounds.IsPastGoalLine(p) && bounds.IsBelowFloors(p))) {
    engine::Log::Debug("the character fell past the stage's fall-outs");
    GameOver();
  } else if (bounds.IsPastGoalLine(p)) {
    HitGoal();
  }
}

void GameManager::OnDestroy() {
  // A duplicate that removed itself at creation owns nothing of the running stage.
  if (sInstance.get() != this) return;
  CoroutineHelper::StopAllCoroutine();
  if (sceneHandler && restartAct) sceneHandler->OnRestartGame().Unsubscribe(*restartAct);
  restartAct.reset();
  if (nextStageIconHandler) nextStageIconHandler->OnFinishSpawn().Unsubscribe(this, &GameManager::NextStage);
  if (nextStageSilhouetteHandler)
    nextStageSilhouetteHandler->OnButtonPress().Unsubscribe(this, &GameManager::NextStage);
}

// Tells whether reward skins are left to unlock. The saved index names the skin in progress, so an
// index equal to the count means none are left. With 5 skins, index 4 gives true and 5 gives
// false; 7, possible after the list got shorter, is written back as 5 and gives false.
bool GameManager::IsProgression() {
  int index = 0;
  float value = 0.0f;
  if (saveHandler) saveHandler->LoadRewardSkinProgression(index, value);
  const int n = shopHandler ? shopHandler->UnlockSkinCount() : 0;
  if (index > n) SaveRewardProgression(n, 0.0f);
  return index < n;
}

// Also closes the guide panel and raises the start event; a cleared stage is not put back into
// play.
void GameManager::SetToPlaying() {
  if (gameState == State::ClearStage) return;
  gameState = State::Playing;
  if (uiHandler) uiHandler->EnableGuidePanel(false);
  onStartPlayingEvent.Invoke();
}

// These three setters overwrite the state without testing it, unlike HitGoal and SetToPlaying.
void GameManager::SetToBeforeGoal() { gameState = State::BeforeGoal; }
void GameManager::SetToEndGoal() { gameState = State::Goal; }
void GameManager::SetToEndAnimation() { gameState = State::EndAnimation; }

void GameManager::HitGoal() {
  switch (gameState) {
    case State::ClearStage:
    case State::Goal:
    case State::EndAnimation:
    case State::Restart:
    case State::Result:
      return;
    default:
      break;
  }
  gameState = State::Goal;
  engine::Log::Debug("the goal is reached");
  Audio::AudioHandler::PlaySfx(&Audio::AudioDefinition::GoalClip);
  if (uiHandler) uiHandler->GoalScreen();
  if (uiParticleEffectHandler) uiParticleEffectHandler->EnableConfetti();
  if (player1) player1->ReachGoal();
  engine::Ref<Character::PlayerController> player = player1;
  engine::Ref<GameManager> self(this);
  const float start = engine::Time::time();
  // The character lands on a floor past the line, as a rule. One that fell below the floors,
  // flew past them or is still in the air after a while is set down on the nearest floor, so
  // the goal sequence always comes.
  auto landed = [self, player, start] {
    if (!self || !player) return true;
    if (player->IsGoalHitGround()) return true;
    const StageBounds& bounds = self->Bounds();
    const engine::Vector3 p = player->Center();
    if (!bounds.IsBelowFloors(p) && engine::Time::time() - start < kLandingTimeout) return false;
    engine::Log::Debug("the character is set down on the nearest goal floor");
    if (bounds.IsValid()) player->LandOnGoal(bounds.NearestFloorPoint(p, kSetDownLift, kSetDownInset));
    else player->LandOnGoal(player->transform().position());
    return true;
  };
  CoroutineHelper::WaitUntilFuncReturnsTrue(landed, [self] {
    if (self) self->onReachedGoalEvent.Invoke();
  });
}

void GameManager::GameOver() {
  // Every didozi of the swarm that meets a hazard reports it; the stage is lost once.
  if (gameState == State::GameOver) return;
  // Set before the player is told, so reports that arrive from now on return at the test above.
  gameState = State::GameOver;
  if (player1) player1->GameOver();
  // The interface is held by Ref because the scene may be gone when the second is over.
  engine::Ref<UI::UIHandler> ui = uiHandler;
  CoroutineHelper::WaitFor(1.0f, [ui] {
    if (ui) ui->GameOver();
  });
  // Reported at once, while the game-over screen follows a second later.
  SaveToAnalytic(engine::ProgressionStatus::Fail);
}

// Counts from 1, so stage index 4 goes in as "5". The analytics events and the \"StageCleared\"
// event share this text and so name a stage alike.
std::string GameManager::StageNumberText() const {
  return Helper::StringHelper::AddSymbolInFront('0', 3, std::to_string(stage + 1));
}

void GameManager::SaveToAnalytic(engine::ProgressionStatus status) {
  engine::ProgressionAnalytics::Current().AddProgressionEvent(status, "Stage" + StageNumberText());
}

void GameManager::InitializeSDK() {
  if (auto* remote = RemoteService::RemoteServiceInit::sSingleton()) remote->SetupRemoteConfig();
  engine::ProgressionAnalytics::Current().Initialize();
  // Comes after Initialize, since the event is sent through the same analytics object.
  SaveToAnalytic(engine::ProgressionStatus::Start);
}

// Ends a stage that was won: shows the result, reports it and moves on to the next number.
void GameManager::ResultScreen(int coinCount) {
  gameState = State::Result;
  if (uiHandler) uiHandler->ResutlScreen(coinCount);
  SaveToAnalytic(engine::ProgressionStatus::Complete);
  if (auto* remote = RemoteService::RemoteServiceInit::sSingleton())
    remote->ABTestCustomEventBool("StageCleared", StageNumberText());
  engine::Log::Info("Stage " + std::to_string(stage + 1) + " passed!");
  // Must stay last: the reports and the log line above name the stage just passed. With index 4
  // they say 5, and only then does the index become 5. The new number is in memory only until a
  // save follows.
  stage += 1;
}

void GameManager::NextStage() {
  Shop::SilhouetteHandler* panel = uiHandler ? uiHandler->SilhouetteHandler() : nullptr;
  const bool pressedButton = panel && panel->IsPressedButton();
  engine::Ref<GameManager> self(this);
  CoroutineHelper::WaitFor(pressedButton ? 0.0f : 1.0f, [self] {
    if (!self) return;
    Goal::RouletteStop* roulette = self->uiHandler ? self->uiHandler->MinigameRouletteStop() : nullptr;
    Shop::SilhouetteHandler* silhouette = self->uiHandler ? self->uiHandler->SilhouetteHandler() : nullptr;
    const bool tookRewardedAd = (roulette && roulette->IsPressedReward()) || (silhouette && silhouette->IsPressedReward());
    if (!tookRewardedAd && self->adServiceInit) self->adServiceInit->ShowInterstitialAds();
    if (self->sceneHandler) self->sceneHandler->NextStage();
  });
}

// Game over and restart do not count as the end; only states on the winning side do.
bool GameManager::IsReachTheEnd() const {
  return gameState == State::ClearStage || gameState == State::Goal || gameState == State::EndAnimation ||
         gameState == State::Result;
}

// Gives the layout of a stage, by default the current one, or null with a logged error if the
// index is outside the list. The result points into the stage list asset and is no copy, so fetch
// it again after the list has been replaced.
const std::vector<Stage::SavedTransfromInfo>* GameManager::GetStageCollidable(std::optional<int> index) {
  const auto* data = stageCollidableDefinitionData.get();
  const int n = StageCount();
  const int i = index.value_or(CurrentStage());
  if (!data || i < 0 || i >= n) {
    engine::Log::Error("no stage " + std::to_string(i) + " in a stage list of " + std::to_string(n));
    return nullptr;
  }
  const auto& list = data->StageCollidableList();
  if (stage < n) return &list[static_cast<std::size_t>(i)].SavedTransformInfoList();

  // Past the last stage: the stages from number r to n repeat in order forever. A repeat
  // number outside the list would divide by zero or pick outside it, so it is held inside.
  isRandomStage = true;
  // The range test above has already turned away an empty list, so n is at least 1 and the clamp
  // bounds are in order.
  const int r = std::clamp(repeatFromStage, 1, n);
  // With n = 10 and r = 4 the cycle is the 7 indices 3 to 9: stage 10 gives 7 % 7 + 3 = 3, stage
  // 12 gives 9 % 7 + 3 = 5 and stage 17 starts again at 3. With r = n the last stage repeats each
  // time.
  const int repeated = ((stage - (r - 1)) % (n - (r - 1))) + (r - 1);
  engine::Log::Info("Stage index  " + std::to_string(repeated));
  return &list[static_cast<std::size_t>(repeated)].SavedTransformInfoList();
}

void GameManager::ReplaceCollidableDefinitionData(Stage::StageCollidableDefinitionData* data) {
  stageCollidableDefinitionData = engine::AssetRef<Stage::StageCollidableDefinitionData>(data);
}

// When no data can be made from the text, the current list stays in use.
void GameManager::UpdateCollidableDefinitionData(const std::string& json) {
  if (auto* data = Stage::StageCollidableDefinitionData::CreateFromJson(json)) ReplaceCollidableDefinitionData(data);
}

// A scale of 0 stops scaled time. The level changer's animator is moved to unscaled time
// meanwhile, so its transitions still play during a pause.
void GameManager::TimeScalePause(bool isOn) {
  engine::Time::SetTimeScale(isOn ? 0.0f : 1.0f);
  if (levelChanger)
    levelChanger->ChangeUpdateMode(isOn ? engine::AnimatorUpdateMode::UnscaledTime : engine::AnimatorUpdateMode::Normal);
}

void GameManager::AddGold(int amount, float goldAddDuration, bool isSave) {
  gold = Helper::MathHelper::ClampCoins(static_cast<double>(gold) + amount);
  onGetGoldEvent.Invoke(gold, goldAddDuration);
  if (isSave) SaveGame();
}

void GameManager::EquipSkin(Character::Skin::SkinType skinType, bool isRewardedSkin, bool isWearSkinNow) {
  // Type and flag are stored before ChangeSkin runs, as that call is not handed the type. With
  // isWearSkinNow false the choice is saved but the character keeps its look for now.
  equippedSkinType = skinType;
  isEquipRewardedSkin = isRewardedSkin;
  if (isWearSkinNow && player1)
    if (auto* skins = player1->SkinController()) skins->ChangeSkin(isRewardedSkin);
  SaveGame();
}

void GameManager::EquipColaSkin(Character::Skin::SkinType skinType, bool isColaRewardedSkin, bool isWearSkinNow) {
  equippedColaSkinType = skinType;
  isEquipColaRewardedSkin = isColaRewardedSkin;
  if (!goalController) goalController = engine::GameObject::FindObjectOfType<Goal::GoalController>();
  if (isWearSkinNow && goalController) goalController->ChangeSkin();
  SaveGame();
}

void GameManager::SaveGame() {
  if (saveHandler) saveHandler->SaveGame();
}

void GameManager::SaveBoughtSkin(Character::Skin::SkinType skinType) {
  if (saveHandler) saveHandler->SaveBoughtSkin(skinType);
}

const std::map<Character::Skin::SkinType, bool>& GameManager::LoadBoughtSkins() {
  // The method returns a reference, so the empty map must outlive the call; a plain local would
  // leave it dangling.
  static const std::map<Character::Skin::SkinType, bool> none;
  return saveHandler ? saveHandler->LoadBoughtSkins() : none;
}

void GameManager::SaveRewardProgression(int index, float value) {
  if (!saveHandler) return;
  // Stays in scope over both writes, so index and value belong to one batch.
  engine::PlayerPrefs::Batch batch;
  engine::PlayerPrefs::SetInt(saveHandler->ProgressionRewardSkinIndexStr(), index);
  engine::PlayerPrefs::SetFloat(saveHandler->ProgressionRewardSkinValueStr(), value);
}

void GameManager::LoadRewardProgression(int& index, float& value) {
  // Cleared first, so a caller gets 0 and 0 when there is no save handler.
  index = 0;
  value = 0.0f;
  if (saveHandler) saveHandler->LoadRewardSkinProgression(index, value);
}

void GameManager::Load(HyperCasualGame::SaveInfo saveInfo) {
  stage = saveInfo.Stage();
  gold = saveInfo.Gold();
  isEquipRewardedSkin = saveInfo.IsEquipRewardedSkin();
  equippedSkinType = saveInfo.SkinType();
  isEquipColaRewardedSkin = saveInfo.IsEquipColaRewardedSkin();
  equippedColaSkinType = saveInfo.ColaSkinType();
}

void GameManager::DumpState(nlohmann::json& out) const {
  // The state goes out as a number, the skins further down by name, so reordering the states
  // changes this output.
  out["GameState"] = static_cast<int>(gameState);
  out["Stage"] = stage;
  out["Gold"] = gold;
  out["IsRandomStage"] = isRandomStage;
  out["EquippedSkinType"] = Character::Skin::ToString(equippedSkinType);
  out["EquippedColaSkinType"] = Character::Skin::ToString(equippedColaSkinType);
  out["IsEquipRewardedSkin"] = isEquipRewardedSkin;
  out["IsEquipColaRewardedSkin"] = isEquipColaRewardedSkin;
  out["StageCount"] = StageCount();
}

}  // namespace Tavo::HyperCasualGame

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::GameManager)
