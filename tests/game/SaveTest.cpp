// Progress in the store: defaults of an empty store, the round trip through a reload, the
// exact-one rule of the flags, bought skins, and text that names no skin.
#include <unistd.h>

#include <filesystem>

#include "GameFixture.h"
#include "engine/reflect/JsonUtility.h"
#include "game/PrefsX.h"
#include "game/SaveHandler.h"
#include "skin/SkinController.h"

namespace {

using gametest::GameManager;
using Tavo::HyperCasualGame::Character::Skin::SkinType;
using Tavo::HyperCasualGame::Save::PrefsX;
using Tavo::HyperCasualGame::Save::SaveHandler;
using engine::PlayerPrefs;

class SaveTest : public gametest::GameSceneTest {
 protected:
  SaveHandler& Save() { return *Find("GameManager/SaveHandler").GetComponent<SaveHandler>(); }
  void LoadAndStart() {
    Load();
    H().Step();
  }
};

TEST_F(SaveTest, AnEmptyStoreGivesTheDefaults) {
  LoadAndStart();
  EXPECT_EQ(Gm().Stage(), 0);
  EXPECT_EQ(Gm().Gold(), 0);
  EXPECT_EQ(Gm().EquippedSkinType(), SkinType::Default);
  EXPECT_EQ(Gm().EquippedColaSkinType(), SkinType::ColaA);
  EXPECT_FALSE(Gm().IsEquipRewardedSkin());
  EXPECT_FALSE(Gm().IsEquipColaRewardedSkin());
  for (const auto& [skin, bought] : Gm().LoadBoughtSkins()) EXPECT_FALSE(bought) << static_cast<int>(skin);
  EXPECT_EQ(Gm().LoadBoughtSkins().size(), 16u);
  int index = -1;
  float value = -1;
  Gm().LoadRewardProgression(index, value);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(value, 0.0f);
}

TEST_F(SaveTest, EquippedSkinsAndGoldSurviveAReload) {
  LoadAndStart();
  Gm().AddGold(250, 0, false);
  Gm().EquipSkin(SkinType::Mirror, false, true);
  Gm().EquipColaSkin(SkinType::ColaC, true, false);
  EXPECT_EQ(PlayerPrefs::GetString("EquippedSkinType"), "Mirror");
  EXPECT_EQ(PlayerPrefs::GetString("EquippedColaSkinType"), "ColaC");
  EXPECT_EQ(PlayerPrefs::GetInt("IsEquipColaRewardedSkin"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("IsEquipRewardedSkin"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 250);
  EXPECT_EQ(PlayerPrefs::GetInt("Stage"), 0);

  LoadAndStart();
  EXPECT_EQ(Gm().EquippedSkinType(), SkinType::Mirror);
  EXPECT_EQ(Gm().EquippedColaSkinType(), SkinType::ColaC);
  EXPECT_TRUE(Gm().IsEquipColaRewardedSkin());
  EXPECT_EQ(Gm().Gold(), 250);
}

TEST_F(SaveTest, ASaveIsOneCommit) {
  // Stage, gold and the equipped skins reach the store together or not at all: a crash between
  // two separate commits would leave the new stage beside the old gold.
  LoadAndStart();
  Gm().AddGold(40, 0, false);
  const auto before = PlayerPrefs::CommitCount();
  Gm().SaveGame();
  EXPECT_EQ(PlayerPrefs::CommitCount() - before, 1u);
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 40);
  const auto beforeGold = PlayerPrefs::CommitCount();
  Gm().AddGold(2, 0, true);
  EXPECT_EQ(PlayerPrefs::CommitCount() - beforeGold, 1u);
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 42);
}

TEST_F(SaveTest, TheRoundTripGoesThroughAStoreFile) {
  const auto path = std::filesystem::temp_directory_path() / ("didozi-save-" + std::to_string(::getpid()) + ".db");
  std::filesystem::remove(path);
  ASSERT_TRUE(PlayerPrefs::Open(path.string()));
  LoadAndStart();
  Gm().AddGold(7, 0, true);
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(path.string()));
  LoadAndStart();
  EXPECT_EQ(Gm().Gold(), 7);
  PlayerPrefs::Close();
  std::filesystem::remove(path);
  std::filesystem::remove(path.string() + "-wal");
  std::filesystem::remove(path.string() + "-shm");
}

TEST_F(SaveTest, FlagsAndBoughtSkinsCountOnlyExactlyOne) {
  PlayerPrefs::SetInt("IsEquipRewardedSkin", 2);
  PlayerPrefs::SetInt("IsEquipColaRewardedSkin", 1);
  PlayerPrefs::SetInt("Mirror", 2);
  LoadAndStart();
  EXPECT_FALSE(Gm().IsEquipRewardedSkin());
  EXPECT_TRUE(Gm().IsEquipColaRewardedSkin());
  Gm().SaveBoughtSkin(SkinType::ColorB);
  EXPECT_EQ(PlayerPrefs::GetInt("ColorB"), 1);
  const auto& bought = Gm().LoadBoughtSkins();
  for (const auto& [skin, isBought] : bought) EXPECT_EQ(isBought, skin == SkinType::ColorB) << static_cast<int>(skin);
  EXPECT_EQ(&bought, &Save().LoadBoughtSkins()) << "callers get the handler's own map";
}

TEST_F(SaveTest, TextThatNamesNoSkinLoadsTheDefaultWithOneLine) {
  PlayerPrefs::SetString("EquippedSkinType", "Sparkly");
  PlayerPrefs::SetString("EquippedColaSkinType", "mirror");
  LoadAndStart();
  EXPECT_EQ(Gm().EquippedSkinType(), SkinType::Default);
  EXPECT_EQ(Gm().EquippedColaSkinType(), SkinType::ColaA);
  EXPECT_EQ(H().log().Count("Sparkly"), 1u);
  EXPECT_EQ(H().log().Count("\"mirror\""), 1u);
}

// A store written by a tool or an older build may hold values the game cannot use: the top of
// the int range would overflow the stage number shown, a negative stage lays out nothing.
TEST_F(SaveTest, StageAndGoldOutOfRangeOrOfAnotherTypeLoadAsZeroWithOneLine) {
  struct Case {
    const char* key;
    void (*store)();
  };
  const Case cases[] = {
      {"Stage", [] { PlayerPrefs::SetInt("Stage", 2147483647); }},
      {"Stage", [] { PlayerPrefs::SetInt("Stage", -3); }},
      {"Stage", [] { PlayerPrefs::SetString("Stage", "7"); }},
      {"Gold", [] { PlayerPrefs::SetInt("Gold", -2147483647 - 1); }},
      {"Gold", [] { PlayerPrefs::SetFloat("Gold", 1.5f); }},
  };
  for (const auto& c : cases) {
    PlayerPrefs::DeleteAll();
    c.store();
    LoadAndStart();
    EXPECT_EQ(Gm().Stage(), 0) << c.key;
    EXPECT_EQ(Gm().Gold(), 0) << c.key;
    EXPECT_EQ(H().log().Count(std::string("\"") + c.key + "\" "), 1u) << c.key;
    H().log().Clear();
  }
  PlayerPrefs::SetInt("Stage", SaveHandler::kMaxStage);
  PlayerPrefs::SetInt("Gold", 2147483647);
  LoadAndStart();
  EXPECT_EQ(Gm().Stage(), SaveHandler::kMaxStage);
  EXPECT_EQ(Gm().Gold(), 2147483647);
}

TEST_F(SaveTest, ProgressionKeysRoundTrip) {
  LoadAndStart();
  Save().SaveRewardSkinProgression(2, 0.5f);
  int index = 0;
  float value = 0;
  Gm().LoadRewardProgression(index, value);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(value, 0.5f);
  Gm().SaveRewardProgression(1, 0.25f);
  EXPECT_EQ(PlayerPrefs::GetInt("ProgressionRewardSkinIndex"), 1);
  EXPECT_EQ(PlayerPrefs::GetFloat("ProgressionRewardSkinValue"), 0.25f);
}

TEST_F(SaveTest, TheDeleteSwitchErasesTheWholeStoreAtCreation) {
  PlayerPrefs::SetInt("Gold", 99);
  PlayerPrefs::SetInt("IsBGM", 0);
  H().NewScene();
  engine::GameObject& root = H().Create("GameManager");
  root.SetActive(false);
  root.AddComponent<GameManager>();
  engine::GameObject& child = H().Create("SaveHandler", root);
  auto& save = child.AddComponent<SaveHandler>();
  engine::JsonUtility::FromJsonOverwrite(R"({"isDeleteSave":true})", save);
  root.SetActive(true);
  H().Step();
  EXPECT_FALSE(PlayerPrefs::HasKey("Gold"));
  EXPECT_FALSE(PlayerPrefs::HasKey("IsBGM"));
  EXPECT_EQ(Gm().Gold(), 0);
}

TEST(PrefsXTest, BooleansAreOneOrZero) {
  PlayerPrefs::Close();
  EXPECT_FALSE(PrefsX::GetBool("Missing"));
  EXPECT_TRUE(PrefsX::GetBool("Missing", true));
  PrefsX::SetBool("Flag", true);
  EXPECT_EQ(PlayerPrefs::GetInt("Flag"), 1);
  EXPECT_TRUE(PrefsX::GetBool("Flag", false));
  PrefsX::SetBool("Flag", false);
  EXPECT_FALSE(PrefsX::GetBool("Flag", true));
  PlayerPrefs::SetInt("Flag", 2);
  EXPECT_FALSE(PrefsX::GetBool("Flag"));
  PlayerPrefs::Close();
}

}  // namespace
