#include "game/SaveHandler.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "game/GameManager.h"
#include "game/ILoad.h"
#include "game/PlayerPrefType.h"
#include "game/SaveInfo.h"

namespace Tavo::HyperCasualGame {

using engine::PlayerPrefs;

namespace {
// A missing key, 0 or 2 all read as false.
bool IsExactlyOne(const std::string& key) { return PlayerPrefs::HasKey(key) && PlayerPrefs::GetInt(key) == 1; }

// A stored int the game can use, or the default with one log line: the store may have been
// written by a tool or an older build, and a value out of range (a negative stage, a stage at
// the top of the int range that "stage + 1" would overflow) must not reach the game.
int LoadInt(const std::string& key, int lowest, int highest, int fallback) {
  switch (PlayerPrefs::TypeOf(key)) {
    case PlayerPrefs::Type::None:
      // A missing key is normal for a new player and falls back silently; a key that exists
      // without a known type goes on to the warning below.
      if (PlayerPrefs::HasKey(key)) break;
      return fallback;
    case PlayerPrefs::Type::Int: {
      const int value = PlayerPrefs::GetInt(key, fallback);
      // Both bounds are inclusive: with a lowest of 0, a stored 0 is kept and -3 becomes the
      // fallback.
      if (value >= lowest && value <= highest) return value;
      engine::Log::Warning("\"" + key + "\" holds " + std::to_string(value) + ", outside " + std::to_string(lowest) +
                           " to " + std::to_string(highest) + "; " + std::to_string(fallback) + " is used instead");
      return fallback;
    }
    default:
      break;
  }
  engine::Log::Warning("\"" + key + "\" does not hold an integer; " + std::to_string(fallback) + " is used instead");
  return fallback;
}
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
  // Runs before this component loads anything, and clears the whole store, bought skins included,
  // not just the keys above.
  if (isDeleteSave) PlayerPrefs::DeleteAll();
}

void SaveHandler::SaveGame() {
  if (!gm) return;
  // One commit: a crash never leaves the new stage beside the old gold.
  PlayerPrefs::Batch batch;
  PlayerPrefs::SetInt(stageStr, gm->Stage());
  PlayerPrefs::SetInt(goldStr, gm->Gold());
  // Skins are stored by name, so LoadSkin can parse them back and renumbering the enum does not
  // disturb saves.
  PlayerPrefs::SetString(equippedSkinTypeStr, Character::Skin::ToString(gm->EquippedSkinType()));
  PlayerPrefs::SetInt(isEquipRewardedSkinStr, gm->IsEquipRewardedSkin() ? 1 : 0);
  PlayerPrefs::SetString(equippedColaSkinTypeStr, Character::Skin::ToString(gm->EquippedColaSkinType()));
  PlayerPrefs::SetInt(isEquipColaRewardedSkinStr, gm->IsEquipColaRewardedSkin() ? 1 : 0);
}

// A missing key gives the fallback silently, while a name that no longer parses gives it with a
// warning.
SaveHandler::SkinType SaveHandler::LoadSkin(const std::string& key, SkinType fallback) const {
  if (!PlayerPrefs::HasKey(key)) return fallback;
  const std::string text = PlayerPrefs::GetString(key);
  if (auto skin = Character::Skin::ParseSkinType(text)) return *skin;
  engine::Log::Warning("\"" + key + "\" holds \"" + text + "\", which names no skin; " +
                       Character::Skin::ToString(fallback) + " is equipped instead");
  return fallback;
}

void SaveHandler::LoadGame() {
  const int stage = LoadInt(stageStr, 0, kMaxStage, 0);
  const int gold = LoadInt(goldStr, 0, std::numeric_limits<int>::max(), 0);
  const SkinType skin = LoadSkin(equippedSkinTypeStr, SkinType::Default);
  // With nothing stored, the cola skin becomes ColaA, not the Default that the manager's field
  // starts with.
  const SkinType colaSkin = LoadSkin(equippedColaSkinTypeStr, SkinType::ColaA);
  const bool isEquipRewardedSkin = IsExactlyOne(isEquipRewardedSkinStr);
  const bool isEquipColaRewardedSkin = IsExactlyOne(isEquipColaRewardedSkinStr);
  // Stage and gold are both ints, so swapping them would still compile.
  SaveInfo saveInfo(stage, gold, isEquipRewardedSkin, skin, isEquipColaRewardedSkin, colaSkin);
  if (!gm) return;
  // The record goes to the component on the manager's object that implements the interface, which
  // GameManager itself does.
  if (auto* loader = gm->GetComponent<ILoad<SaveInfo>>()) loader->Load(saveInfo);
}

void SaveHandler::SaveRewardSkinProgression(int index, float value) {
  // Batched so that a new index is not stored beside the old value.
  PlayerPrefs::Batch batch;
  PlayerPrefs::SetInt(progressionRewardSkinIndexStr, index);
  PlayerPrefs::SetFloat(progressionRewardSkinValueStr, value);
}

void SaveHandler::LoadRewardSkinProgression(int& index, float& value) {
  // Defaults come first because each key is checked on its own: an index of 2 without a stored
  // value yields 2 and 0.0.
  index = 0;
  value = 0.0f;
  if (PlayerPrefs::HasKey(progressionRewardSkinIndexStr)) index = PlayerPrefs::GetInt(progressionRewardSkinIndexStr);
  if (PlayerPrefs::HasKey(progressionRewardSkinValueStr))
    value = PlayerPrefs::GetFloat(progressionRewardSkinValueStr);
}

void SaveHandler::SaveBoughtSkin(SkinType skinType) { PlayerPrefs::SetInt(Character::Skin::ToString(skinType), 1); }

// Refills the member map from the full skin list, so a skin never bought is present as false. The
// returned reference is to that member, and the next call clears and rebuilds what the caller
// holds.
const std::map<SaveHandler::SkinType, bool>& SaveHandler::LoadBoughtSkins() {
  skinBoughtDictionary.clear();
  for (const auto& entry : Character::Skin::kSkinTypes)
    skinBoughtDictionary[entry.type] = IsExactlyOne(std::string(entry.name));
  return skinBoughtDictionary;
}

}  // namespace Tavo::HyperCasualGame

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::SaveHandler)
