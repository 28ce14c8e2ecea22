#pragma once
// The only reader and writer of the player's progress in the store. A child of the game
// manager's object, so a new one comes with every scene load.
#include <map>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "skin/SkinType.h"

namespace Tavo::HyperCasualGame {
class GameManager;
}

namespace Tavo::HyperCasualGame {

class SaveHandler : public engine::MonoBehaviour {
 public:
  // Highest stage index a load accepts: far beyond any player's reach, and far enough below
  // the int range that the stage number shown (index + 1) and the next stage never overflow.
  static constexpr int kMaxStage = 1'000'000'000;

  using SkinType = Character::Skin::SkinType;

  // Writes the game manager's stage, gold and equipped skins.
  void SaveGame();
  // Reads them back (the key table's defaults for missing keys) into the game manager.
  void LoadGame();
  void SaveRewardSkinProgression(int index, float value);
  void LoadRewardSkinProgression(int& index, float& value);
  // A skin once bought stays bought.
  void SaveBoughtSkin(SkinType skinType);
  // Every skin with whether it is bought. The handler's own map, refilled by every call.
  const std::map<SkinType, bool>& LoadBoughtSkins();

  const std::string& ProgressionRewardSkinIndexStr() const { return progressionRewardSkinIndexStr; }
  const std::string& ProgressionRewardSkinValueStr() const { return progressionRewardSkinValueStr; }

  static void Reflect(engine::TypeInfo<SaveHandler>& t) { t.Field("isDeleteSave", &SaveHandler::isDeleteSave); }

 protected:
  void Awake() override;

 private:
  SkinType LoadSkin(const std::string& key, SkinType fallback) const;

  bool isDeleteSave = false;
  engine::Ref<GameManager> gm;
  std::string stageStr;
  std::string goldStr;
  std::string equippedSkinTypeStr;
  std::string equippedColaSkinTypeStr;
  std::string isEquipRewardedSkinStr;
  std::string isEquipColaRewardedSkinStr;
  std::string progressionRewardSkinIndexStr;
  std::string progressionRewardSkinValueStr;
  std::map<SkinType, bool> skinBoughtDictionary;
};

}  // namespace Tavo::HyperCasualGame
