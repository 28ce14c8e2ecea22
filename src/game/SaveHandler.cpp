#include "game/SaveHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "game/GameManager.h"
#include "game/ILoad.h"
#include "game/PlayerPrefType.h"
#include "game/SaveInfo.h"

namespace Tavo::HyperCasualGame::Save {

using engine::PlayerPrefs;

namespace {
bool IsExactlyOne(const std::string& key) { return PlayerPrefs::HasKey(key) && PlayerPrefs::GetInt(key) == 1; }
}  // namespace

void SaveHandler::Awake() {
  gm = GameManager::sSingleton();
  stageStr = ToString(PlayerPrefType::Stage);
  goldStr = ToString(PlayerPrefType::Gold);
  equippedSkinTypeStr = ToString(PlayerPrefType::EquippedSkinType);
  isEquipRewardedSkinStr = ToString(PlayerPrefType::IsEquipRewardedSkin);
  equippedColaSkinTypeStr = ToString(PlayerPrefType::EquippedColaSkinType);
  isEquipColaRewardedSkinStr = ToString(PlayerPrefType::IsEquipColaRewardedSkin);
  progressionRewardSkinIndexStr = ToString(PlayerPrefType::ProgressionRewardSkinIndex);
  progressionRewardSkinValueStr = ToString(PlayerPrefType::ProgressionRewardSkinValue);
  if (isDeleteSave) PlayerPrefs::DeleteAll();
}

void SaveHandler::SaveGame() {
  if (!gm) return;
  // One commit: a crash never leaves the new stage beside the old gold.
  PlayerPrefs::Batch batch;
  PlayerPrefs::SetInt(stageStr, gm->Stage());
  PlayerPrefs::SetInt(goldStr, gm->Gold());
  PlayerPrefs::SetString(equippedSkinTypeStr, Character::Skin::ToString(gm->EquippedSkinType()));
  PlayerPrefs::SetInt(isEquipRewardedSkinStr, gm->IsEquipRewardedSkin() ? 1 : 0);
  PlayerPrefs::SetString(equippedColaSkinTypeStr, Character::Skin::ToString(gm->EquippedColaSkinType()));
  PlayerPrefs::SetInt(isEquipColaRewardedSkinStr, gm->IsEquipColaRewardedSkin() ? 1 : 0);
}

SaveHandler::SkinType SaveHandler::LoadSkin(const std::string& key, SkinType fallback) const {
  if (!PlayerPrefs::HasKey(key)) return fallback;
  const std::string text = PlayerPrefs::GetString(key);
  if (auto skin = Character::Skin::ParseSkinType(text)) return *skin;
  engine::Log::Warning("\"" + key + "\" holds \"" + text + "\", which names no skin; " +
                       Character::Skin::ToString(fallback) + " is equipped instead");
  return fallback;
}

void SaveHandler::LoadGame() {
  const int stage = PlayerPrefs::HasKey(stageStr) ? PlayerPrefs::GetInt(stageStr) : 0;
  const int gold = PlayerPrefs::HasKey(goldStr) ? PlayerPrefs::GetInt(goldStr) : 0;
  const SkinType skin = LoadSkin(equippedSkinTypeStr, SkinType::Default);
  const SkinType colaSkin = LoadSkin(equippedColaSkinTypeStr, SkinType::ColaA);
  const bool isEquipRewardedSkin = IsExactlyOne(isEquipRewardedSkinStr);
  const bool isEquipColaRewardedSkin = IsExactlyOne(isEquipColaRewardedSkinStr);
  SaveInfo saveInfo(stage, gold, isEquipRewardedSkin, skin, isEquipColaRewardedSkin, colaSkin);
  if (!gm) return;
  if (auto* loader = gm->GetComponent<ILoad<SaveInfo>>()) loader->Load(saveInfo);
}

void SaveHandler::SaveRewardSkinProgression(int index, float value) {
  PlayerPrefs::Batch batch;
  PlayerPrefs::SetInt(progressionRewardSkinIndexStr, index);
  PlayerPrefs::SetFloat(progressionRewardSkinValueStr, value);
}

void SaveHandler::LoadRewardSkinProgression(int& index, float& value) {
  index = 0;
  value = 0.0f;
  if (PlayerPrefs::HasKey(progressionRewardSkinIndexStr)) index = PlayerPrefs::GetInt(progressionRewardSkinIndexStr);
  if (PlayerPrefs::HasKey(progressionRewardSkinValueStr))
    value = PlayerPrefs::GetFloat(progressionRewardSkinValueStr);
}

void SaveHandler::SaveBoughtSkin(SkinType skinType) { PlayerPrefs::SetInt(Character::Skin::ToString(skinType), 1); }

const std::map<SaveHandler::SkinType, bool>& SaveHandler::LoadBoughtSkins() {
  skinBoughtDictionary.clear();
  for (const auto& entry : Character::Skin::kSkinTypes)
    skinBoughtDictionary[entry.type] = IsExactlyOne(std::string(entry.name));
  return skinBoughtDictionary;
}

}  // namespace Tavo::HyperCasualGame::Save

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Save::SaveHandler)
