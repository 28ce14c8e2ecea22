#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempContent.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;
using engine::AudioSystem;

// Builds a mono sine clip in memory. The sample count is seconds times rate, so 0.5 s at 44100 Hz
// gives 22050 samples and a length of exactly 0.5. The caller must keep the returned pointer for
// as long as a source is to play it.
std::unique_ptr<AudioClip> Tone(const std::string& name, float seconds, int rate = 44100) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(static_cast<float>(i) * 0.06f);
  return AudioClip::Create(name, samples, 1, rate);
}

class Audio : public ::testing::Test {
 protected:
  // Runs before the first test of the suite, and so before a Play can open the device.
  static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  void SetUp() override { h.NewScene(); }
  // AddComponent wakes the source at once, while it has no clip yet, so nothing starts here. A
  // test of play-on-awake must deactivate the object before adding the source.
  AudioSource& Source(AudioClip* clip = nullptr, const std::string& name = "Speaker") {
    auto& go = h.Create(name);
    auto& s = go.AddComponent<AudioSource>();
    s.SetClip(clip);
    return s;
  }
  AudioSystem& system() { return h.runtime().GetSubsystem<AudioSystem>(); }
  // As a fixture member this outlives the locals of a test body, so clips held there are destroyed
  // while the sources pointing at them still exist.
  engine::testing::Harness h;
};

TEST_F(Audio, ClipPlaysForItsLengthThenStops) {
  auto clip = Tone("Tap", 0.5f);
  ASSERT_NE(clip, nullptr);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  auto& s = Source(clip.get());
  EXPECT_FALSE(s.isPlaying());
  s.Play();
  EXPECT_TRUE(AudioSystem::isDeviceOpen());
  EXPECT_TRUE(s.isPlaying());
  // 29 frames are 0.483 s, just short of the 0.5 s clip; the next step reaches 30 frames and ends
  // it.
  h.Step(29);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 29.0f / 60.0f, 1e-4);
  h.Step();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(system().voiceCount(), 0u);

  // Real time, not game time: a paused game still hears its clips end.
  engine::Time::SetTimeScale(0.0f);
  s.Play();
  h.Step(30);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(Audio, LoopPlaysUntilStoppedAndPlayRestarts) {
  auto clip = Tone("Music", 0.5f);
  auto& s = Source(clip.get());
  s.SetLoop(true);
  s.Play();
  // 100 frames are 1.667 s, which is three full loops and 0.167 s into the fourth.
  h.Step(100);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), std::fmod(100.0f / 60.0f, 0.5f), 1e-3);
  // Playing again rewinds to zero and replaces the running voice, so the count stays at one.
  s.Play();
  EXPECT_FLOAT_EQ(s.time(), 0.0f);
  EXPECT_EQ(system().voiceCount(), 1u);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(Audio, OneShotsOverlapEachOtherAndTheMainClip) {
  auto music = Tone("Music", 1.0f);
  auto shortHit = Tone("Hit", 0.25f);
  auto longHit = Tone("Boom", 0.5f);
  auto& sfx = Source();
  sfx.PlayOneShot(shortHit.get());
  sfx.PlayOneShot(longHit.get(), 0.5f);
  sfx.PlayOneShot(nullptr);  // a missing clip is not played
  EXPECT_EQ(system().voiceCount(), 2u);
  // 15 frames are 0.25 s: the short hit ends and the 0.5 s one is halfway. The source counts as
  // playing while one of its one-shots is left.
  h.Step(15);
  EXPECT_TRUE(sfx.isPlaying());
  EXPECT_EQ(system().voiceCount(), 1u);
  h.Step(15);
  EXPECT_FALSE(sfx.isPlaying());

  auto& bgm = Source(music.get(), "Music");
  bgm.Play();
  bgm.PlayOneShot(shortHit.get());
  bgm.Play();  // restarting the clip leaves the one-shot alone
  EXPECT_EQ(system().voiceCount(), 2u);
  bgm.Stop();  // but Stop silences both
  EXPECT_FALSE(bgm.isPlaying());
  EXPECT_EQ(system().voiceCount(), 0u);
}

TEST_F(Audio, PauseHoldsThePlaceAndUnPauseGoesOn) {
  auto clip = Tone("Tap", 0.5f);
  auto& s = Source(clip.get());
  s.Play();
  h.Step(10);
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  // These 60 frames are longer than the whole clip, yet they use none of it up. The 10 frames
  // before the pause and 19 after make 29, and one more ends it.
  h.Step(60);
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  h.Step(19);
  EXPECT_TRUE(s.isPlaying());
  h.Step();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(Audio, ListenerPauseHoldsEverySourceButThoseThatIgnoreIt) {
  auto clip = Tone("Tap", 0.5f);
  auto& sfx = Source(clip.get(), "Sfx");
  auto& menu = Source(clip.get(), "Menu");
  // This source keeps running through the listener pause, while the others are held.
  menu.SetIgnoreListenerPause(true);
  sfx.Play();
  menu.Play();
  h.Step(10);
  AudioListener::SetPause(true);
  EXPECT_TRUE(AudioListener::pause());
  auto& late = Source(clip.get(), "Late");
  late.PlayOneShot(clip.get());  // started under the pause: held from its first sample
  // The menu source has now had 10 + 40 = 50 frames, past its 30, and has ended. The held one
  // still stands at frame 10.
  h.Step(40);
  EXPECT_FALSE(menu.isPlaying());
  EXPECT_TRUE(sfx.isPlaying());   // held, not stopped
  EXPECT_NEAR(sfx.time(), 10.0f / 60.0f, 1e-4);
  EXPECT_TRUE(late.isPlaying());

  AudioListener::SetPause(false);
  // The first source reaches 10 + 19 = 29 frames here and ends on the next. The late one began
  // from zero at the release, so it has 20 by then and needs the last 10.
  h.Step(19);
  EXPECT_TRUE(sfx.isPlaying());
  h.Step();
  EXPECT_FALSE(sfx.isPlaying());
  EXPECT_TRUE(late.isPlaying());
  h.Step(10);
  EXPECT_FALSE(late.isPlaying());
}

TEST_F(Audio, PlayOnAwakeStartsOnActivationAndDeactivationStops) {
  auto clip = Tone("Loop", 0.5f);
  auto& go = h.Create("Jingle");
  // Keeps the source from waking until its clip and loop flag are set; the activation below then
  // starts it without a call to Play.
  go.SetActive(false);
  auto& s = go.AddComponent<AudioSource>();
  s.SetClip(clip.get());
  s.SetLoop(true);
  EXPECT_FALSE(s.isPlaying());
  go.SetActive(true);
  EXPECT_TRUE(s.isPlaying());
  go.SetActive(false);
  EXPECT_FALSE(s.isPlaying());
  s.Play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(h.log().Contains("AudioSource on 'Jingle': cannot play while disabled"));
}

TEST_F(Audio, GoneSourcesAndClipsEndTheirVoices) {
  auto clip = Tone("Tap", 1.0f);
  auto& s = Source(clip.get());
  // A looping voice does not run out by itself, so a count of zero can only come from the
  // destruction.
  s.SetLoop(true);
  s.Play();
  // Destruction waits for the end of the frame, hence the step before the count is read.
  engine::Object::Destroy(&s.gameObject());
  h.Step();
  EXPECT_EQ(system().voiceCount(), 0u);

  auto doomed = Tone("Doomed", 1.0f);
  auto& other = Source(doomed.get(), "Other");
  other.Play();
  doomed.reset();  // the clip goes while it plays
  // One frame is far less than the clip's 1 s, so the voice ends because its clip is gone and not
  // because it was played through.
  h.Step();
  EXPECT_FALSE(other.isPlaying());
}

TEST_F(Audio, BadClipDataIsRefused) {
  // Zero channels and a zero sample rate each give a null clip instead of an exception.
  EXPECT_EQ(AudioClip::Create("None", {0.1f}, 0, 44100), nullptr);
  EXPECT_EQ(AudioClip::Create("Slow", {0.1f}, 1, 0), nullptr);
  EXPECT_TRUE(h.log().Contains("audio: clip 'None' needs 1 to 8 channels"));
}

class AudioFiles : public Audio {
 protected:
  void SetUp() override {
    Audio::SetUp();
    content = std::make_unique<engine::testing::TempContent>("audio");
  }
  void TearDown() override {
    content.reset();
    Audio::TearDown();
  }
  // A 16-bit mono WAV file at 22050 Hz.
  void WriteWav(const std::string& rel, float seconds) {
    // The frame count is cut to a whole number: 0.25 s gives 5512 frames, not 5512.5, and 11024
    // bytes. The clip is thus slightly short of 0.25 s, which is why its length is compared with a
    // tolerance.
    const std::uint32_t rate = 22050, frames = static_cast<std::uint32_t>(seconds * rate), bytes = frames * 2;
    std::ostringstream f;
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data header make 36, plus the samples.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    // Size of the format chunk, followed by format 1 (PCM) and one channel.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second, then bytes per frame and bits per sample; all three must agree with 16-bit
    // mono.
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    // The sine goes through a signed 16-bit value first, because converting a negative
    // floating-point value straight to an unsigned type is undefined. The second cast keeps the
    // bit pattern.
    for (std::uint32_t i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1))));
    content->Write(rel, f.str());
  }
  void Write(const std::string& rel, const std::string& text) { content->Write(rel, text); }
  std::unique_ptr<engine::testing::TempContent> content;
};

TEST_F(AudioFiles, SceneSourcePlaysAWavAssetOnAwake) {
  WriteWav("sounds/Beep.wav", 0.25f);
  Write("scenes/Speaker.scene.json", R"({"name": "Speaker", "objects": [{"name": "Speaker", "components": [
    {"type": "AudioSource", "clip": "Beep", "volume": 1.5, "loop": false, "playOnAwake": true}]}]})");
  // The scene names its clip by the bare file name, without folder or extension, so this also
  // covers the asset lookup.
  h.LoadSceneFile(content->Path("scenes/Speaker.scene.json"));
  auto* s = engine::GameObject::FindObjectOfType<AudioSource>();
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->clip(), nullptr) << ::testing::PrintToString(h.log().Texts());
  EXPECT_NEAR(s->clip()->length(), 0.25f, 1e-3);
  EXPECT_FLOAT_EQ(s->volume(), 1.0f);  // clamped
  EXPECT_TRUE(s->isPlaying());
  h.Step(15);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioFiles, UnreadableFileIsLoggedAndNotLoaded) {
  Write("sounds/Broken.wav", "this is not a wave file");
  EXPECT_EQ(engine::Assets::Load<AudioClip>("Broken"), nullptr);
  EXPECT_TRUE(h.log().Contains("audio: cannot read"));
}

TEST_F(Audio, WithoutASoundDeviceTheDummyMixerStandsIn) {
  auto clip = Tone("Tap", 0.5f);
  auto& s = Source(clip.get());
  s.Play();  // converted for the current mixer
  s.Stop();
  // With the device closed, the next Play has to open one again and meets the unusable driver name
  // set below.
  AudioSystem::CloseDevice();
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  s.Play();
  // Put back at once so that later tests open the dummy driver; the device opened by Play stays as
  // it is.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_TRUE(AudioSystem::isDeviceOpen());
  EXPECT_TRUE(AudioSystem::isSilent());
  EXPECT_EQ(AudioSystem::driverName(), "dummy");
  EXPECT_TRUE(h.log().Contains("audio: no sound device"));
  EXPECT_TRUE(s.isPlaying());
  // The silent mixer still advances time, so the clip ends after its 30 frames.
  h.Step(30);
  EXPECT_FALSE(s.isPlaying());
}

// A headless run: no device, not even the dummy, and not a word about one; clips keep time.
TEST_F(Audio, WhenNoDeviceIsWantedNoneOpensAndNothingIsSaid) {
  AudioSystem::CloseDevice();
  AudioSystem::SetDeviceWanted(false);
  auto clip = Tone("Tap", 0.5f);
  auto& s = Source(clip.get());
  s.Play();
  AudioSystem::OpenDeviceInBackground();
  h.Step(2);
  EXPECT_FALSE(AudioSystem::isDeviceOpen());
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FALSE(h.log().Contains("audio:"));
  h.Step(30);
  EXPECT_FALSE(s.isPlaying());
  AudioSystem::SetDeviceWanted(true);
}

// A window's device opens on a thread of its own; a sound played meanwhile is heard once the
// device is there (the disk driver writes what the mixer plays to a file).
TEST_F(Audio, ADeviceOpenedInTheBackgroundPlaysTheVoicesStartedBeforeIt) {
  AudioSystem::CloseDevice();
  const fs::path raw = fs::temp_directory_path() / ("didozi-audio-bg-" + std::to_string(::getpid()) + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  AudioSystem::OpenDeviceInBackground();
  auto clip = Tone("Loop", 5.0f);
  auto& s = Source(clip.get());
  s.SetLoop(true);
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  bool opened = false;
  for (int i = 0; i < 500 && !opened; ++i) {
    h.Step(1);
    opened = AudioSystem::isDeviceOpen();
    if (!opened) usleep(2000);
  }
  ASSERT_TRUE(opened);
  h.Step(1);
  usleep(300000);  // the disk driver writes in real time
  AudioSystem::CloseDevice();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::ifstream in(raw, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  int peak = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                                             static_cast<unsigned char>(bytes[i + 1]) << 8))));
  EXPECT_GT(peak, 2000) << bytes.size() << " bytes of silence";
  fs::remove(raw);
}

}  // namespace
