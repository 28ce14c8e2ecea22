// The binding of remote values to tuned fields, on a component made for the test: each of its
// tuned values is declared once, as a field with its key and range in its Reflect, and nothing
// else in the game names it. A value that does not reach its field, lands in another, escapes
// its range, or is taken although the field is read-only shows as the field that differs.
#include <gtest/gtest.h>

#include <memory>

#include "camera_view/CameraHandler.h"
#include "character/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/services/FakeRemoteConfig.h"
#include "engine/services/ServicePorts.h"
#include "engine/testing/Harness.h"
#include "goal/GoalController.h"
#include "remote_tuning/IRemoteConfigUpdate.h"
#include "services/PushNotificationHandler.h"
#include "services/RemoteTuning.h"
#include "setting/SkyboxHandler.h"
#include "skin/SkinController.h"

namespace {

using namespace Tavo::HyperCasualGame;
using RemoteService::RemoteValues;

class ProbeUpdate : public RemoteValues {
  using RemoteValues::RemoteValues;
};

// A tuned component as the game writes one: the field, its default, one line in Reflect.
class TunedProbe : public engine::MonoBehaviour, public IRemoteConfigUpdate<ProbeUpdate> {
 public:
  float speed = 2.0f;
  int lives = 3;
  bool isFast = false;
  engine::Vector3 heading{0, 0, 1};
  float kept = 5.0f;     // read with the others, never taken
  float untuned = 7.0f;  // no key: the service never reaches it
  int updates = 0;

  void RCUpdate(ProbeUpdate u) override {
    ++updates;
    u.ApplyTo(*this);
  }
  static void Reflect(engine::TypeInfo<TunedProbe>& t) {
    t.Field("speed", &TunedProbe::speed).Remote("ProbeSpeed", 0, 10)
        .Field("lives", &TunedProbe::lives).Remote("ProbeLives", 1, 9)
        .Field("isFast", &TunedProbe::isFast).Remote("ProbeIsFast")
        .Field("heading", &TunedProbe::heading).Remote("ProbeHeading", -1, 1)
        .Field("kept", &TunedProbe::kept).Remote("ProbeKept", 0, 100, engine::RemoteUse::ReadOnly)
        .Field("untuned", &TunedProbe::untuned);
  }
};

class RemoteTuningTest : public ::testing::Test {
 protected:
  RemoteTuningTest() {
    engine::RemoteConfig::SetCurrent(remote);
    h.NewScene();
    probe = &h.Create("Probe").AddComponent<TunedProbe>();
  }
  ~RemoteTuningTest() override { engine::ClearServicePorts(); }

  std::shared_ptr<engine::FakeRemoteConfig> remote = std::make_shared<engine::FakeRemoteConfig>();
  engine::testing::Harness h;
  TunedProbe* probe = nullptr;
};

TEST_F(RemoteTuningTest, ANewTunedFieldReachesItsComponentFromItsRemoteValue) {
  remote->active = {{"ProbeSpeed", "4.5"}, {"ProbeLives", "8"}, {"ProbeIsFast", "True"},
                    {"ProbeHeading", "(0.5, -1, 0)"}, {"ProbeKept", "50"}, {"untuned", "1"}};
  const ProbeUpdate sent = RemoteService::Tune<ProbeUpdate>(*probe);
  EXPECT_EQ(probe->updates, 1);
  EXPECT_FLOAT_EQ(probe->speed, 4.5f);
  EXPECT_EQ(probe->lives, 8);
  EXPECT_TRUE(probe->isFast);
  EXPECT_EQ(probe->heading, engine::Vector3(0.5f, -1, 0));
  EXPECT_FLOAT_EQ(probe->kept, 5.0f) << "a read-only value is read but not taken";
  EXPECT_FLOAT_EQ(sent.Get<float>("ProbeKept"), 50.0f);
  EXPECT_FLOAT_EQ(probe->untuned, 7.0f);
  EXPECT_EQ(sent.size(), 5u) << "one value per tuned field, the untuned one left out";
}

TEST_F(RemoteTuningTest, AKeyWithoutValueOrOutsideItsRangeKeepsTheFieldsValue) {
  remote->active = {{"ProbeSpeed", "11"}, {"ProbeLives", "0"}, {"ProbeHeading", "0, 2, 0"}};
  RemoteService::Tune<ProbeUpdate>(*probe);
  EXPECT_FLOAT_EQ(probe->speed, 2.0f);
  EXPECT_EQ(probe->lives, 3);
  EXPECT_FALSE(probe->isFast);
  EXPECT_EQ(probe->heading, engine::Vector3(0, 0, 1));
  EXPECT_TRUE(h.log().Contains("remote value ProbeSpeed=11 is outside its playable range [0, 10]"));
  EXPECT_TRUE(h.log().Contains("remote value ProbeLives=0 is outside its playable range [1, 9]"));
  // A value that is not a number is 0, and 0 is a speed the probe may have.
  remote->active = {{"ProbeSpeed", "fast"}};
  RemoteService::Tune<ProbeUpdate>(*probe);
  EXPECT_FLOAT_EQ(probe->speed, 0.0f);
}

// Every value the game tunes, read from its component's declaration: the key strings are the
// service's and stay as they are, each once, with the forms the service's values take (the
// bounce-back multipliers are ints on the character but decimal numbers on the service).
TEST(RemoteTuningTable, TheGamesTunedKeysAreTheServicesAndEachIsDeclaredOnce) {
  std::vector<std::pair<std::string, std::type_index>> declared;
  auto add = [&](const std::vector<engine::FieldInfo>& fields) {
    for (const auto& f : fields)
      if (f.remote) declared.emplace_back(f.remote->key, f.remote->form == typeid(void) ? f.type : f.remote->form);
  };
  add(engine::FieldsOf<Setting::SkyboxHandler>());
  add(engine::FieldsOf<PushNotification::PushNotificationHandler>());
  add(engine::FieldsOf<Character::Skin::SkinController>());
  add(engine::FieldsOf<Character::PlayerController>());
  add(engine::FieldsOf<CameraView::CameraHandler>());
  add(engine::FieldsOf<Goal::GoalController>());
  const std::type_index i = typeid(int), f = typeid(float), b = typeid(bool), v = typeid(engine::Vector3);
  const std::vector<std::pair<std::string, std::type_index>> want{
      {"IsUseSkybox", b}, {"ChangeOnceEveryStage", i}, {"IsLocalPushNotification", b}, {"SetDefaultIndex", i},
      {"VerticalForce", f}, {"DefaultHorizontalForce", f}, {"AddedHorizontalForce", f}, {"MaxHorizontalForce", f},
      {"DefaultRotateSpeed", f}, {"AddedRotateSpeed", f}, {"MaxRotateSpeed", f}, {"ReturnDefaultRotateDuration", f},
      {"ChangeChipEvery", i}, {"DidoziCollected", i}, {"MinDidoziCollected", i}, {"HitDidoziDrop", i},
      {"BounceBackVerticalMultiplier", f}, {"BounceBackHorizontalMultiplier", f}, {"SphereSize", f},
      {"MaxMinion", i}, {"SmoothTime", f}, {"PullbackDirection", v}, {"PullbackForce", f},
      {"MinPullbackDuration", f}, {"MaxPullbackDuration", f}, {"PlayerEndMoveDuration", f}, {"Force", f},
      {"ScoreMultiplier", f}, {"MinJumpForce", f}, {"MaxJumpForce", f}};
  ASSERT_EQ(declared.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(declared[k].first, want[k].first) << k;
    EXPECT_TRUE(declared[k].second == want[k].second) << want[k].first;
  }
}

}  // namespace
