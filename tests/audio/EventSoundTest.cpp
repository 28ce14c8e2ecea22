// What a player hears and feels at each moment they cause, recorded as they would hear it: the
// game scene played with SDL's disk audio driver, the music switched off so that only the
// effects sound, and the vibrator's fake reading the requests. Each moment is caused alone,
// with real time around it for the driver to write what the mixer plays; the recording of
// each is read afterwards. With sound and vibration off, every moment is silent and still.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../game/GameFixture.h"
#include "character/PlayerController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/FakeVibrator.h"
#include "engine/store/PlayerPrefs.h"
#include "stage/SavedTransformSpawner.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioSystem;

struct Moment {
  std::string name;
  std::uintmax_t from = 0, to = 0;  // bytes of the recording written before and after it
  bool vibrated = false;
};

class EventSound : public gametest::GameSceneTest {
 protected:
  void TearDown() override {
    AudioSystem::CloseDevice();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::remove(raw);
  }

  // Plays stage 1's moments in order, with sound and vibration on or off.
  std::vector<Moment> Play(bool on) {
    AudioSystem::CloseDevice();
    fs::remove(raw);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    AudioSystem::SetDeviceWanted(true);
    engine::PlayerPrefs::Open(":memory:");
    engine::PlayerPrefs::SetInt("IsBGM", 0);
    engine::PlayerPrefs::SetInt("IsSFX", on ? 1 : 0);
    engine::PlayerPrefs::SetInt("IsVibration", on ? 1 : 0);
    auto vibrator = std::make_shared<engine::FakeVibrator>();
    engine::Vibrator::SetCurrent(vibrator);
    std::vector<Moment> moments;
    LoadToStageStart();
    EXPECT_TRUE(AudioSystem::OpenDevice());
    auto* pc = Gm().Player1();
    auto* spawner = engine::GameObject::FindObjectOfType<Tavo::HyperCasualGame::Stage::SavedTransformSpawner>();
    EXPECT_TRUE(H().StepUntil([&] { return spawner->CollidableParent() != nullptr; }, 60));
    auto first = [&](const std::string& prefix) -> engine::Transform* {
      engine::Transform& items = *spawner->CollidableParent();
      for (int i = 0; i < items.childCount(); ++i)
        if (items.GetChild(i).gameObject().name().rfind(prefix, 0) == 0 && items.GetChild(i).gameObject().activeSelf())
          return &items.GetChild(i);
      return nullptr;
    };
    // `quiet` seconds for what sounded before to end, the moment, then time for it to sound.
    auto listen = [&](const std::string& name, double quiet, const std::function<void()>& cause) {
      usleep(static_cast<useconds_t>(quiet * 1e6));
      Moment m{name};
      m.from = fs::exists(raw) ? fs::file_size(raw) : 0;
      const std::size_t before = vibrator->durations.size();
      cause();
      m.vibrated = vibrator->durations.size() > before;
      usleep(350000);
      m.to = fs::file_size(raw);
      moments.push_back(m);
    };
    // Puts the candy where a thing of the track stands and lets it touch it.
    auto touch = [&](engine::Transform* item) {
      if (!item) return;
      const engine::Vector3 at = item->position();
      pc->transform().SetPosition({at.x, at.y + 0.3f, at.z});
      H().StepUntil([&] { return !item->gameObject().activeInHierarchy(); }, 10);
    };

    listen("tap", 0.2, [&] { H().Tap(540, 1400); });
    EXPECT_EQ(Gm().GameState(), gametest::GameState::Playing);
    H().StepSeconds(0.5);
    const int count = pc->DidoziCollected();
    listen("pickup", 0.2, [&] { touch(first("Stage_Gold_Coin")); });
    EXPECT_GT(pc->DidoziCollected(), count) << "the pickup was taken";
    const int beforeGate = pc->DidoziCollected();
    listen("gate", 0.2, [&] { touch(first("Stage_MultiplierX2")); });
    EXPECT_GT(pc->DidoziCollected(), beforeGate) << "the gate was passed";
    listen("goal", 0.3, [&] { Gm().HitGoal(); });
    listen("eruption", 1.0, [&] {
      H().StepUntil([&] { return Gm().GameState() == gametest::GameState::EndAnimation; }, 60 * 20);
      H().Step();
    });
    AudioSystem::CloseDevice();
    engine::Vibrator::SetCurrent(nullptr);
    return moments;
  }

  // The loudest sample of the recording between two byte offsets (16-bit stereo).
  int Peak(std::uintmax_t from, std::uintmax_t to) const {
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    int peak = 0;
    for (std::uintmax_t i = from & ~std::uintmax_t{1}; i + 1 < std::min<std::uintmax_t>(to, bytes.size()); i += 2)
      peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(
                                static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8))));
    return peak;
  }

  const fs::path raw = fs::temp_directory_path() / ("didozi-event-sound-" + std::to_string(::getpid()) + ".raw");
};

TEST_F(EventSound, EveryMomentIsHeardAndTheOnesThatShakeAreFelt) {
  const std::vector<Moment> heard = Play(true);
  ASSERT_EQ(heard.size(), 5u);
  for (const Moment& m : heard) {
    EXPECT_GT(m.to, m.from + 4096) << m.name << ": the driver wrote nothing meanwhile";
    EXPECT_GT(Peak(m.from, m.to), 2000) << m.name << ": silent";
  }
  // The tap, a pickup, a gate and the eruption shake the phone; the goal's fanfare does not.
  for (const Moment& m : heard) EXPECT_EQ(m.vibrated, m.name != "goal") << m.name;
}

TEST_F(EventSound, WithSoundAndVibrationOffEveryMomentIsSilentAndStill) {
  const std::vector<Moment> off = Play(false);
  ASSERT_EQ(off.size(), 5u);
  for (const Moment& m : off) {
    EXPECT_GT(m.to, m.from + 4096) << m.name << ": the driver wrote nothing meanwhile";
    EXPECT_LT(Peak(m.from, m.to), 50) << m.name << ": heard with sound off";
    EXPECT_FALSE(m.vibrated) << m.name << ": felt with vibration off";
  }
}

}  // namespace
