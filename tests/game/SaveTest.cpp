// Progress in the store: defaults of an empty store, the round trip through a reload, the
// exact-one rule of the flags, bought skins, and text that names no skin.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "GameFixture.h"
#include "engine/reflect/JsonUtility.h"
#include "game/PrefsX.h"
#include "game/SaveHandler.h"
#include "game/SaveInfo.h"
#include "setting/SettingHandler.h"
#include "skin/SkinController.h"

namespace {

using gametest::GameManager;
using Tavo::HyperCasualGame::Character::Skin::SkinType;
using Tavo::HyperCasualGame::PrefsX;
using Tavo::HyperCasualGame::SaveHandler;
using engine::PlayerPrefs;

// Checks progress from two sides: tests write or read the store's keys directly and compare them
// with what the game manager reports. A typical test fills the store, calls LoadAndStart to build
// the scene and run its first frame, and then looks at the values. Because the store outlives the
// scene, a second LoadAndStart stands for the next launch of the game. Keys must be written before
// that call, or the manager has already taken its values. The base fixture closes the store before
// and after each test, so no progress leaks from one to the next.
class SaveTest : public gametest::GameSceneTest {
 protected:
  SaveHandler& Save() { return *Find("GameManager/SaveHandler").GetComponent<SaveHandler>(); }
  // Load alone only builds the objects; the step is needed because Start runs with the first
  // frame.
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
  // Without the size check the loop above would also pass on an empty map.
  EXPECT_EQ(Gm().LoadBoughtSkins().size(), 16u);
  // Both start at -1, so the zeros below must have been written by the call.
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
  // Skins are stored by name, not by number. The names are thus part of the save format: a stored
  // name that is no longer known loads as the default.
  EXPECT_EQ(PlayerPrefs::GetString("EquippedSkinType"), "Mirror");
  EXPECT_EQ(PlayerPrefs::GetString("EquippedColaSkinType"), "ColaC");
  EXPECT_EQ(PlayerPrefs::GetInt("IsEquipColaRewardedSkin"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("IsEquipRewardedSkin"), 0);
  // AddGold was told not to save, so the 250 came here with the equip calls, which write the whole
  // progress.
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
  // Left unsaved, so that SaveGame has a change to write.
  Gm().AddGold(40, 0, false);
  // Only the difference is checked, because loading may have made commits of its own.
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
  // The process id keeps test runs going on at the same time from sharing a file.
  const auto path = std::filesystem::temp_directory_path() / ("didozi-save-" + std::to_string(::getpid()) + ".db");
  // A file left by an aborted run with the same id would bring its own gold into the test.
  std::filesystem::remove(path);
  ASSERT_TRUE(PlayerPrefs::Open(path.string()));
  LoadAndStart();
  Gm().AddGold(7, 0, true);
  // Closing and opening again forces the second load to read the file instead of values held in
  // memory.
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(path.string()));
  LoadAndStart();
  EXPECT_EQ(Gm().Gold(), 7);
  // The store must let go of the file before it is removed.
  PlayerPrefs::Close();
  std::filesystem::remove(path);
  // SQLite may keep these two files beside a database in write-ahead mode. Removing a file that
  // does not exist is no error here.
  std::filesystem::remove(path.string() + "-wal");
  std::filesystem::remove(path.string() + "-shm");
}

// Every saved field, written by the game's own saves and read by a fresh load of the store file
// (as the next start of the game reads it), through a row of states: each flag goes false, true
// and false again, the numbers over their range, the skins over their kinds. Every field is
// compared after every save, so a save that leaves out one write shows as the state before it.
TEST_F(SaveTest, EverySavedFieldRoundTripsBothWaysThroughTheStoreFile) {
  using Tavo::HyperCasualGame::SaveInfo;
  using Tavo::HyperCasualGame::Setting::SettingType;
  struct State {
    int stage, gold;
    SkinType skin;
    bool rewardedSkin;
    SkinType cola;
    bool rewardedCola;
    int progressionIndex;
    float progressionValue;
    bool bgm, sfx, vibration;
    SkinType bought;  // one more skin bought with this state; bought skins stay bought
  };
  const State states[] = {
      {0, 0, SkinType::Default, false, SkinType::ColaA, false, 0, 0.0f, true, true, true, SkinType::Default},
      {7, 250, SkinType::Mirror, true, SkinType::ColaC, true, 2, 0.5f, false, true, false, SkinType::ColorB},
      {29, 2147483647, SkinType::RewardSkin3, false, SkinType::ColaD, true, 3, 0.875f, true, false, true, SkinType::ColaB},
      {SaveHandler::kMaxStage, 1, SkinType::Poop, true, SkinType::ColaB, false, 1, 0.125f, false, false, false,
       SkinType::RewardSkin1},
      {0, 0, SkinType::Default, false, SkinType::ColaA, false, 0, 0.0f, true, true, true, SkinType::Poop},
  };
  const auto path = std::filesystem::temp_directory_path() / ("didozi-fields-" + std::to_string(::getpid()) + ".db");
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
  std::vector<SkinType> bought;
  int row = 0;
  for (const State& st : states) {
    ++row;
    ASSERT_TRUE(PlayerPrefs::Open(path.string()));
    LoadAndStart();
    // The game's own ways to these values: the load hands the stage over, the rest by play.
    Gm().Load(SaveInfo(st.stage, 0, Gm().IsEquipRewardedSkin(), Gm().EquippedSkinType(), Gm().IsEquipColaRewardedSkin(),
                       Gm().EquippedColaSkinType()));
    Gm().AddGold(st.gold - Gm().Gold(), 0, false);
    Gm().EquipSkin(st.skin, st.rewardedSkin, false);
    Gm().EquipColaSkin(st.cola, st.rewardedCola, false);
    Gm().SaveGame();
    Gm().SaveRewardProgression(st.progressionIndex, st.progressionValue);
    Gm().SaveBoughtSkin(st.bought);
    bought.push_back(st.bought);
    auto* settings = Gm().SettingHandler();
    ASSERT_NE(settings, nullptr);
    settings->SaveSetting(SettingType::BGM, st.bgm);
    settings->SaveSetting(SettingType::SFX, st.sfx);
    settings->SaveSetting(SettingType::Vibration, st.vibration);
    PlayerPrefs::Close();

    ASSERT_TRUE(PlayerPrefs::Open(path.string()));
    LoadAndStart();
    EXPECT_EQ(Gm().Stage(), st.stage) << "state " << row;
    EXPECT_EQ(Gm().Gold(), st.gold) << "state " << row;
    EXPECT_EQ(Gm().EquippedSkinType(), st.skin) << "state " << row;
    EXPECT_EQ(Gm().IsEquipRewardedSkin(), st.rewardedSkin) << "state " << row;
    EXPECT_EQ(Gm().EquippedColaSkinType(), st.cola) << "state " << row;
    EXPECT_EQ(Gm().IsEquipColaRewardedSkin(), st.rewardedCola) << "state " << row;
    int index = -1;
    float value = -1;
    Gm().LoadRewardProgression(index, value);
    EXPECT_EQ(index, st.progressionIndex) << "state " << row;
    EXPECT_EQ(value, st.progressionValue) << "state " << row;
    settings = Gm().SettingHandler();
    EXPECT_EQ(settings->IsBGM(), st.bgm) << "state " << row;
    EXPECT_EQ(settings->IsSFX(), st.sfx) << "state " << row;
    EXPECT_EQ(settings->IsVibration(), st.vibration) << "state " << row;
    for (const auto& [skin, isBought] : Gm().LoadBoughtSkins())
      EXPECT_EQ(isBought, std::find(bought.begin(), bought.end(), skin) != bought.end())
          << "state " << row << ", skin " << static_cast<int>(skin);
    PlayerPrefs::Close();
  }
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
}

TEST_F(SaveTest, FlagsAndBoughtSkinsCountOnlyExactlyOne) {
  PlayerPrefs::SetInt("IsEquipRewardedSkin", 2);
  PlayerPrefs::SetInt("IsEquipColaRewardedSkin", 1);
  // A skin's name is also the key of its bought flag, and 2 is not 1, so Mirror counts as not
  // bought in the loop below.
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
  // Names are matched with their case, so "mirror" is not Mirror. Each kind of skin falls back to
  // its own default.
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
  // Covers too large, negative and wrongly typed values. The lowest int is written as -2147483647
  // - 1 because 2147483648 does not fit an int before the sign applies.
  const Case cases[] = {
      {"Stage", [] { PlayerPrefs::SetInt("Stage", 2147483647); }},
      {"Stage", [] { PlayerPrefs::SetInt("Stage", -3); }},
      {"Stage", [] { PlayerPrefs::SetString("Stage", "7"); }},
      {"Gold", [] { PlayerPrefs::SetInt("Gold", -2147483647 - 1); }},
      {"Gold", [] { PlayerPrefs::SetFloat("Gold", 1.5f); }},
  };
  for (const auto& c : cases) {
    // Empties the store, so only the key of this case is set and the other one loads its default
    // of 0.
    PlayerPrefs::DeleteAll();
    c.store();
    LoadAndStart();
    EXPECT_EQ(Gm().Stage(), 0) << c.key;
    EXPECT_EQ(Gm().Gold(), 0) << c.key;
    // The closing quote and blank belong to the search text, so only a line that quotes the key
    // itself is counted.
    EXPECT_EQ(H().log().Count(std::string("\"") + c.key + "\" "), 1u) << c.key;
    // Without clearing, the second case for "Stage" would count two lines.
    H().log().Clear();
  }
  // The limits themselves are valid: kMaxStage is the last stage accepted, while gold may fill the
  // int range up to its top.
  PlayerPrefs::SetInt("Stage", SaveHandler::kMaxStage);
  PlayerPrefs::SetInt("Gold", 2147483647);
  LoadAndStart();
  EXPECT_EQ(Gm().Stage(), SaveHandler::kMaxStage);
  EXPECT_EQ(Gm().Gold(), 2147483647);
}

TEST_F(SaveTest, ProgressionKeysRoundTrip) {
  LoadAndStart();
  // Saved through the handler and read through the manager, then saved through the manager and
  // read from the store. Both fractions are exact in binary, so they can be compared with ==.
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
  // Components on an inactive object do not wake, which leaves time to set the switch. On an
  // active object the handler would wake with the switch still off and erase nothing.
  root.SetActive(false);
  root.AddComponent<GameManager>();
  engine::GameObject& child = H().Create("SaveHandler", root);
  auto& save = child.AddComponent<SaveHandler>();
  engine::JsonUtility::FromJsonOverwrite(R"({"isDeleteSave":true})", save);
  root.SetActive(true);
  H().Step();
  EXPECT_FALSE(PlayerPrefs::HasKey("Gold"));
  // The music setting goes too: the switch erases the whole store, not just the progress keys.
  EXPECT_FALSE(PlayerPrefs::HasKey("IsBGM"));
  EXPECT_EQ(Gm().Gold(), 0);
}

TEST(PrefsXTest, BooleansAreOneOrZero) {
  // This test has no fixture, so it starts from and leaves behind a closed store by itself.
  PlayerPrefs::Close();
  EXPECT_FALSE(PrefsX::GetBool("Missing"));
  EXPECT_TRUE(PrefsX::GetBool("Missing", true));
  PrefsX::SetBool("Flag", true);
  EXPECT_EQ(PlayerPrefs::GetInt("Flag"), 1);
  EXPECT_TRUE(PrefsX::GetBool("Flag", false));
  PrefsX::SetBool("Flag", false);
  // The default passed is the opposite of the stored value, which shows that it counts only for a
  // missing key.
  EXPECT_FALSE(PrefsX::GetBool("Flag", true));
  PlayerPrefs::SetInt("Flag", 2);
  EXPECT_FALSE(PrefsX::GetBool("Flag"));
  PlayerPrefs::Close();
}

}  // namespace
