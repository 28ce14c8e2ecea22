// The game's sound on the game scene: the two sources, the switches, the clips as shipped.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "../game/GameFixture.h"
#include "audio/AudioHandler.h"
#include "shop/ShopHandler.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/store/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using Tavo::HyperCasualGame::Audio::AudioDefinition;
using Tavo::HyperCasualGame::Audio::AudioHandler;

// Checks the game's sound on two levels. The fixture cases load the game scene, drive the audio
// handler through its switches and one-shot calls, and read the result from the music source, the
// effect source, the mixer's voice count or the log. The switches are read from the player prefs,
// so a case stores them before it loads. The content cases need no scene: they parse the wav files
// under this directory to compare loudness and length, and run the generator script again to
// compare its output byte by byte.
const fs::path kAudioDir = fs::path(DIDOZI_SOURCE_DIR) / "content" / "audio";

class AudioTest : public gametest::GameSceneTest {
 protected:
  // The listener's pause is static and outlives the scene, so a case that leaves effects switched
  // off would mute the next case in the same process.
  ~AudioTest() override { engine::AudioListener::SetPause(false); }
  AudioHandler& Audio() { return *Gm().AudioHandler(); }
  engine::AudioSource& Bgm() { return *Audio().BgmAudioSource(); }
  engine::AudioSource& Sfx() { return *Audio().SfxAudioSource(); }
  // Loads with the store holding "IsSFX" / "IsBGM" as given.
  void LoadWith(int isSFX, int isBGM = 1) {
    // Both switches must be in the store before Load(), since the loaded scene takes its sound
    // state from them.
    engine::PlayerPrefs::SetInt("IsSFX", isSFX);
    engine::PlayerPrefs::SetInt("IsBGM", isBGM);
    Load();
    H().Step();
  }
};

TEST_F(AudioTest, TheSceneLoopsItsTuneAndKnowsEveryClip) {
  Load();
  H().Step();
  ASSERT_NE(Gm().AudioHandler(), nullptr);
  ASSERT_NE(Audio().BgmAudioSource(), nullptr);
  ASSERT_NE(Audio().SfxAudioSource(), nullptr);
  EXPECT_TRUE(Bgm().isPlaying());
  EXPECT_TRUE(Bgm().loop());
  EXPECT_TRUE(Bgm().ignoreListenerPause()) << "muting effects must not stop the music";
  EXPECT_FALSE(Sfx().isPlaying());

  AudioDefinition* d = Audio().AudioDefinition();
  ASSERT_NE(d, nullptr);
  // The table holds pointers to the getters, not clips, so each one is called on the loaded
  // definition below and a clip left unassigned in the scene shows up as null.
  for (auto clip : {&AudioDefinition::UIButtonPressClip, &AudioDefinition::TapCoinFlipClip, &AudioDefinition::CoinGetClip,
                    &AudioDefinition::EndRewardCoinCollideClip, &AudioDefinition::GateUpClip,
                    &AudioDefinition::GateDownClip, &AudioDefinition::SkullClip, &AudioDefinition::GoalClip,
                    &AudioDefinition::BottleSwellClip, &AudioDefinition::EruptionClip, &AudioDefinition::PurchaseClip,
                    &AudioDefinition::UnlockClip}) {
    engine::AudioClip* c = (d->*clip)();
    ASSERT_NE(c, nullptr);
    EXPECT_GT(c->length(), 0.03f) << c->name();
    EXPECT_LT(c->length(), 1.5f) << c->name() << " is an effect: short";
  }
}

TEST_F(AudioTest, OneShotsFollowTheSoundEffectSwitch) {
  LoadWith(/*isSFX=*/0);
  Audio().OnSFXPlayOneShot(Audio().AudioDefinition()->CoinGetClip());
  EXPECT_FALSE(Sfx().isPlaying()) << "sound off plays nothing, not even paused";
  Audio().OnSFXPlayOneShot(nullptr);
  EXPECT_FALSE(Sfx().isPlaying());
}

// The tap does two jobs: it moves the game from its start state to Playing and it plays the hop
// through the effect source. The coin clip is then laid over the hop, and the one-second wait has
// to outlast both.
TEST_F(AudioTest, OneShotsOverlapAndTheTapPlaysTheHop) {
  LoadToStageStart();
  H().Tap(540, 1400);
  H().Step();
  ASSERT_EQ(Gm().GameState(), gametest::GameState::Playing);
  EXPECT_TRUE(Sfx().isPlaying()) << "the steering tap plays its hop";
  Audio().OnSFXPlayOneShot(Audio().AudioDefinition()->CoinGetClip());
  EXPECT_TRUE(Bgm().isPlaying());
  H().StepSeconds(1.0);
  EXPECT_FALSE(Sfx().isPlaying()) << "one-shots end on their own";
}

TEST_F(AudioTest, OnSfxPlayStartsOnlyWhenAskedAndAllowed) {
  struct Case {
    int isSFX;
    bool isEnable;
    bool playing;
  };
  // Only the pair 1/true leaves the source playing. With 1/false the clip started by Play() must
  // be stopped, and with IsSFX at 0 the request makes no difference. Each row reloads the scene,
  // so no source state carries over.
  for (Case c : {Case{1, true, true}, Case{1, false, false}, Case{0, true, false}, Case{0, false, false}}) {
    SCOPED_TRACE(testing::Message() << "IsSFX " << c.isSFX << " isEnable " << c.isEnable);
    LoadWith(c.isSFX);
    Sfx().SetClip(Audio().AudioDefinition()->EruptionClip());
    Sfx().Play();  // already playing: asking again neither restarts nor stops it unless it must
    H().Step();
    Audio().OnSfxPlay(c.isEnable);
    EXPECT_EQ(Sfx().isPlaying(), c.playing);
    if (c.playing) {
      // The one step between Play() and OnSfxPlay() moves the time above 0, so a restart would
      // show as 0 here.
      EXPECT_GT(Sfx().time(), 0.0f) << "a playing source is not restarted";
    }
  }
}

TEST_F(AudioTest, MusicSwitchedOffKeepsPlayingSilentlyAndResumesWhereItIs) {
  LoadWith(1, /*isBGM=*/1);
  H().StepSeconds(0.5);
  Audio().EnableBGM(false);
  EXPECT_EQ(Bgm().volume(), 0.0f);
  H().StepSeconds(1.0);
  EXPECT_TRUE(Bgm().isPlaying());
  const float at = Bgm().time();
  // The two waits add up to 1.5 s, and 1.4 leaves room for frame rounding. The tune is longer than
  // 4 s, so its time has not wrapped to the start yet.
  EXPECT_GT(at, 1.4f) << "the tune went on at volume 0";
  Audio().EnableBGM(true);
  EXPECT_EQ(Bgm().volume(), 1.0f);
  H().Step();
  EXPECT_GE(Bgm().time(), at) << "resumed at the current point, not from the start";
}

// Switching effects off pauses the whole listener. The music goes on only because its source
// ignores that pause.
TEST_F(AudioTest, SoundEffectSwitchIsTheGlobalPause) {
  LoadWith(1);
  Audio().EnableSFX(false);
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_TRUE(Bgm().isPlaying());
  Audio().EnableSFX(true);
  EXPECT_FALSE(engine::AudioListener::pause());
}

TEST_F(AudioTest, AClipAskedForManyTimesAtOnceSoundsOnce) {
  LoadWith(1);
  auto& mixer = H().runtime().GetSubsystem<engine::AudioSystem>();
  // Voices already sounding, such as the music, are counted first, so the checks below look at the
  // difference only.
  const std::size_t before = mixer.voiceCount();
  for (int i = 0; i < 40; ++i) AudioHandler::PlaySfx(&AudioDefinition::SkullClip);
  EXPECT_EQ(mixer.voiceCount(), before + 1) << "forty stacked skulls would clip";
  H().StepSeconds(0.1);
  // Expecting two extra voices also needs the first skull to be still sounding after 0.1 s.
  AudioHandler::PlaySfx(&AudioDefinition::SkullClip);
  EXPECT_EQ(mixer.voiceCount(), before + 2) << "a later hit sounds again";
}

TEST_F(AudioTest, TheCoinsRingOnAGainOfGoldOnlyAndAPurchaseHasItsOwnSound) {
  engine::PlayerPrefs::SetInt("Gold", 5000);
  LoadToStageStart();
  // Counts the log lines the audio code writes for a clip. The count adds up over the whole case,
  // so an unchanged 1 after the purchase means that no further coin sound was played.
  auto played = [this](const char* clip) { return H().log().Count(std::string("audio: ") + clip); };
  EXPECT_EQ(played("SfxCoins"), 0u) << "the counter showing the loaded gold is no gain";
  Gm().AddGold(100, 0.5f, false);
  EXPECT_EQ(played("SfxCoins"), 1u);
  H().StepSeconds(0.2);
  ASSERT_NE(Gm().ShopHandler(), nullptr);
  EXPECT_TRUE(Gm().ShopHandler()->IsTryBuy(Tavo::HyperCasualGame::Character::Skin::SkinType::ColorB, 1000));
  EXPECT_EQ(played("SfxCoins"), 1u) << "spending is no gain";
  EXPECT_EQ(played("SfxPurchase"), 1u);
}

// --- the clips as files ---------------------------------------------------------------------

struct Wav {
  // Stays 0 when ReadWav() rejects a file, which lets a test tell a bad file from a silent one.
  int rate = 0;
  std::vector<std::int16_t> samples;
  double Seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0.0; }
  // Peak relative to full scale: a largest sample of 16384 gives 20*log10(0.5), about -6 dB.
  // Starting at 1 keeps silence at about -90 dB instead of minus infinity, and widening to int
  // lets -32768 be negated without overflow.
  double PeakDb() const {
    int peak = 1;
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return 20.0 * std::log10(peak / 32768.0);
  }
  // Mean power relative to full scale. The divisor of at least 1 covers an empty file, and the
  // added 1e-12 puts silence at -120 dB rather than at the logarithm of zero.
  double RmsDb() const {
    double sum = 0.0;
    for (std::int16_t s : samples) sum += static_cast<double>(s) * s;
    return 10.0 * std::log10(sum / std::max<std::size_t>(1, samples.size()) / (32768.0 * 32768.0) + 1e-12);
  }
};

// Our generator writes plain 44-byte-header, 16-bit mono PCM.
Wav ReadWav(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  Wav w;
  // A missing or short file comes back as an empty Wav with rate 0. The size is tested first, so
  // the four-byte tag and the header reads below stay inside the buffer.
  if (bytes.size() < 44 || std::string(bytes.data(), 4) != "RIFF") return w;
  // Reads a little-endian value. The casts to unsigned char stop a byte above 127 from being
  // sign-extended over the higher ones: 44 AC 00 00 in hex becomes 68 + 172 * 256 = 44100.
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
  };
  w.rate = static_cast<int>(u32(24));
  // Everything after the 44-byte header counts as samples, two bytes each, and an odd last byte is
  // dropped.
  const std::size_t n = (bytes.size() - 44) / 2;
  w.samples.resize(n);
  for (std::size_t i = 0; i < n; ++i)
    w.samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[44 + 2 * i]) |
                                             static_cast<unsigned char>(bytes[45 + 2 * i]) << 8);
  return w;
}

TEST(AudioContent, EffectsAreShortCleanAndStandOutOverTheMusic) {
  const Wav music = ReadWav(kAudioDir / "MusicLoop.wav");
  ASSERT_GT(music.Seconds(), 4.0);
  EXPECT_LT(music.PeakDb(), -1.0);
  int effects = 0;
  for (const auto& entry : fs::directory_iterator(kAudioDir)) {
    if (entry.path().stem() == "MusicLoop") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const Wav w = ReadWav(entry.path());
    ASSERT_GT(w.rate, 0);
    ++effects;
    EXPECT_LT(w.Seconds(), 1.5);
    EXPECT_LT(w.PeakDb(), -1.0) << "no clipping";
    EXPECT_GT(w.PeakDb(), music.PeakDb() + 6.0) << "heard over the tune";
    EXPECT_GT(w.RmsDb(), music.RmsDb()) << "louder than the tune on average too";
    // An effect and the tune together still stay below full scale.
    EXPECT_LT(std::pow(10.0, w.PeakDb() / 20.0) + std::pow(10.0, music.PeakDb() / 20.0), 1.0);
  }
  EXPECT_EQ(effects, 17) << "twelve moments, and the pickup's chime five steps higher";
}

TEST(AudioContent, TheGeneratorStillWritesTheSameFiles) {
  const fs::path out = fs::temp_directory_path() / ("didozi-audio-" + std::to_string(::getpid()));
  // A directory left by an earlier process with the same id would add stale files to the count.
  fs::remove_all(out);
  const std::string cmd = "python3 " + (fs::path(DIDOZI_SOURCE_DIR) / "tools" / "gen_audio.py").string() +
                          " --out " + out.string();
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(out)) {
    SCOPED_TRACE(entry.path().filename().string());
    ++files;
    std::ifstream a(entry.path(), std::ios::binary), b(kAudioDir / entry.path().filename(), std::ios::binary);
    ASSERT_TRUE(b) << "a generated file is not checked in";
    const std::string made((std::istreambuf_iterator<char>(a)), {}), kept((std::istreambuf_iterator<char>(b)), {});
    EXPECT_TRUE(made == kept) << "content/audio is out of date: rerun tools/gen_audio.py";
  }
  // Each generated file was found by name above, so equal counts mean equal sets. This catches a
  // file in content/audio that the generator does not write.
  EXPECT_EQ(files, std::distance(fs::directory_iterator(kAudioDir), fs::directory_iterator{}));
  fs::remove_all(out);
}

}  // namespace
