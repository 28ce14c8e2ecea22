// Remote values reaching the game scene: the set-up on each load, value parsing, fetch outcomes.
#include <map>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "camera_view/CameraHandler.h"
#include "character/PlayerController.h"
#include "goal/GoalController.h"
#include "services/PushNotificationHandler.h"
#include "stage/StageCollidableDefinitionData.h"

namespace {

using engine::FetchFailureReason;
using engine::LastFetchStatus;
using engine::TaskOutcome;
using servicestest::RemoteServiceInit;
using Tavo::HyperCasualGame::RemoteService::ParseRemoteValue;

// Each scene test scripts the fake remote configuration, loads the scene, waits until the
// service's check is answered, and then reads the values back from the player, camera, goal or
// stage list. The order matters: "active" holds what a starting stage takes, "fetched" holds what
// a fetch delivers, and a change to either reaches the game through the next load. The parsing
// tests need no scene. They call ParseRemoteValue on a variable that already has a value, so a
// text that is skipped can be told from one that sets 0.
class RemoteServiceTest : public servicestest::ServicesTest {
 protected:
  // Asked of the game manager at each use, so after a reload the checks read the current stage's
  // player and not a reference kept from the one before.
  Tavo::HyperCasualGame::Character::PlayerController& Player() { return *Gm().Player1(); }
};

TEST_F(RemoteServiceTest, ActiveValuesReachTheNewSceneAndKeysWithoutValueKeepTheScenes) {
  LoadChecked();
  // Both values are read before any remote value is set, because they are the expected results
  // after the reload.
  const float sceneHorizontal = Player().DefaultHorizontalForce();
  const int sceneMaxMinion = Player().MaxMinion();
  EXPECT_FLOAT_EQ(Player().VerticalForce(), 260.0f);

  remote->active = {{"VerticalForce", "12.5"}, {"DefaultHorizontalForce", ""}, {"HitDidoziDrop", "4"},
                    {"MaxMinion", "7"}, {"IsLocalPushNotification", "false"}};
  Reload();
  EXPECT_FLOAT_EQ(Player().VerticalForce(), 12.5f);
  EXPECT_FLOAT_EQ(Player().DefaultHorizontalForce(), sceneHorizontal);
  EXPECT_EQ(Player().HitDidoziDrop(), 4);
  EXPECT_EQ(Player().MaxMinion(), sceneMaxMinion) << "the character does not take the swarm cap";
  EXPECT_FALSE(Gm().PushNotificationHandler()->IsLocalNotificationRun());

  // The whole map is replaced, so the earlier keys are gone. Unlike an empty text, "fast" is not
  // skipped: it overwrites the force with 0.
  remote->active = {{"VerticalForce", "fast"}};
  Reload();
  EXPECT_FLOAT_EQ(Player().VerticalForce(), 0.0f) << "a value that is not a number gives 0";
}

// A server's typo must not stop a stage or wipe the gold: every tuned value outside its
// playable range is refused with one line a run, and the scene's value stays.
TEST_F(RemoteServiceTest, ValuesOutsideTheirPlayableRangeAreRefusedAndTheValueInUseStays) {
  using Tavo::HyperCasualGame::Goal::GoalController;
  LoadChecked();
  H().StepSeconds(1.1);
  auto* goal = engine::GameObject::FindObjectOfType<GoalController>();
  ASSERT_NE(goal, nullptr);
  const float vertical = Player().VerticalForce(), force = goal->Force();
  const float score = GoalController::ScoreMultiplier(), endMove = goal->PlayerEndMoveDuration();
  const float minJump = goal->MinJumpForce(), maxJump = goal->MaxJumpForce();
  const int didozi = Player().DidoziCollected(), maxMinion = Player().MaxMinion();
  const engine::Vector3 pullback = Gm().CameraHandler()->PullbackDirection();

  const std::map<std::string, std::string> refused{
      {"VerticalForce", "1e9"},        {"ScoreMultiplier", "-5"},        {"Force", "3e38"},
      {"MinJumpForce", "3e38"},        {"MaxJumpForce", "3e38"},         {"PlayerEndMoveDuration", "1e9"},
      {"DidoziCollected", "2147483647"}, {"MaxMinion", "100000000"},     {"PullbackDirection", "(0, 1e30, 0)"},
      {"BounceBackVerticalMultiplier", "1e10"}};
  remote->active = refused;
  H().log().Clear();
  Reload();
  H().StepSeconds(1.1);
  goal = engine::GameObject::FindObjectOfType<GoalController>();
  ASSERT_NE(goal, nullptr);
  EXPECT_FLOAT_EQ(Player().VerticalForce(), vertical);
  EXPECT_FLOAT_EQ(goal->Force(), force);
  EXPECT_FLOAT_EQ(GoalController::ScoreMultiplier(), score);
  EXPECT_FLOAT_EQ(goal->MinJumpForce(), minJump);
  EXPECT_FLOAT_EQ(goal->MaxJumpForce(), maxJump);
  EXPECT_FLOAT_EQ(goal->PlayerEndMoveDuration(), endMove);
  EXPECT_EQ(Player().DidoziCollected(), didozi);
  EXPECT_EQ(Player().MaxMinion(), maxMinion);
  EXPECT_EQ(Gm().CameraHandler()->PullbackDirection(), pullback);
  EXPECT_EQ(H().log().Count("outside its playable range"), refused.size());
  for (const auto& [key, text] : refused) EXPECT_EQ(H().log().Count("remote value " + key + "="), 1u) << key;

  H().log().Clear();
  Reload();
  H().StepSeconds(1.1);
  EXPECT_EQ(H().log().Count("outside its playable range"), 0u) << "said once a run";
  EXPECT_FLOAT_EQ(Player().VerticalForce(), vertical);
}

TEST(RemoteValueParsing, EachValueFormByItsRules) {
  struct IntCase {
    const char* text;
    int start, want;
  };
  for (const IntCase& c : std::vector<IntCase>{{"", 5, 5}, {"42", 5, 42}, {" -3 ", 5, -3}, {"+7", 5, 7}, {"4.5", 5, 0},
                                               {"abc", 5, 0}, {"99999999999", 5, 0}}) {
    int v = c.start;
    ParseRemoteValue("K", c.text, v);
    EXPECT_EQ(v, c.want) << '"' << c.text << '"';
  }
  struct FloatCase {
    const char* text;
    float want;
  };
  for (const FloatCase& c : std::vector<FloatCase>{{"", 2.5f}, {"12.5", 12.5f}, {"-0.25", -0.25f}, {"1e2", 100.0f},
                                                   {"1,5", 0.0f}, {"nan", 0.0f}, {"inf", 0.0f},
                                                   {" +.5 ", 0.5f}, {"++1", 0.0f}, {"0x10", 0.0f}, {"1e39", 0.0f},
                                                   {"1e-400", 0.0f}, {"2.5x", 0.0f}}) {
    float v = 2.5f;
    ParseRemoteValue("K", c.text, v);
    EXPECT_FLOAT_EQ(v, c.want) << '"' << c.text << '"';
  }
  struct BoolCase {
    const char* text;
    bool start, want;
  };
  for (const BoolCase& c : std::vector<BoolCase>{{"", true, true}, {"0", true, false}, {"false", true, false},
                                                 {"1", false, true}, {"7", false, true}, {"True", false, true},
                                                 {"tRuE", false, true}, {"yes", true, false}, {"1.5", true, false}}) {
    bool v = c.start;
    ParseRemoteValue("K", c.text, v);
    EXPECT_EQ(v, c.want) << '"' << c.text << '"';
  }
}

TEST(RemoteValueParsing, AVectorNeedsThreeNumbersElseTheValueStaysWithOneLogLine) {
  engine::testing::Harness h;
  // Brackets, quotes and blanks around the numbers are all accepted and give the same vector.
  for (const char* text : {"1,2,3", "(1,2,3)", "\"1,2,3\"", "1, 2, 3"}) {
    engine::Vector3 v{9, 9, 9};
    ParseRemoteValue("PullbackDirection", text, v);
    EXPECT_EQ(v, engine::Vector3(1, 2, 3)) << text;
  }
  for (const char* text : {"1,2", "a,b,c", "(1,2,x)"}) {
    engine::Vector3 v{9, 9, 9};
    // Cleared for each text, so the count of 1 below belongs to this text alone. A bad vector
    // keeps 9, 9, 9, where a bad number would become 0.
    h.log().Clear();
    ParseRemoteValue("PullbackDirection", text, v);
    EXPECT_EQ(v, engine::Vector3(9, 9, 9)) << text;
    EXPECT_EQ(h.log().Count("PullbackDirection"), 1u) << text;
  }
}

TEST_F(RemoteServiceTest, TheStageListIsReplacedOnlyByAStageListText) {
  remote->active = {{"StageDefinition", R"({"stageCollidableList":7})"}};
  Load();
  auto* scene = Gm().StageCollidableDefinitionData();
  H().log().Clear();
  ASSERT_TRUE(H().StepUntil([this] { return Remote().IsCheckedAndroidSafeToUse(); }, 10));
  EXPECT_EQ(Gm().StageCollidableDefinitionData(), scene);
  EXPECT_EQ(H().log().Count("stage list not replaced"), 1u);
  EXPECT_FALSE(H().log().Contains("Stage Definition Updated"));

  const std::string list =
      R"({"stageCollidableList":[{"savedTransformInfoList":[{"collidableType":1,"position":{"x":3,"y":0,"z":0}}]}]})";
  remote->active = {{"StageDefinition", list}};
  Reload();
  ASSERT_EQ(Gm().StageCount(), 1);
  EXPECT_TRUE(H().log().Contains("Stage Definition Updated \n" + list));

  // A long list is taken but logged in part (every stage load logged it whole); one past the
  // bound is refused with one line.
  auto stages = [](std::size_t n) {
    std::string text = R"({"stageCollidableList":[)";
    for (std::size_t i = 0; i < n; ++i) text += std::string(i ? "," : "") + R"({"savedTransformInfoList":[]})";
    return text + "]}";
  };
  remote->active = {{"StageDefinition", stages(50)}};
  H().log().Clear();
  Reload();
  ASSERT_EQ(Gm().StageCount(), 50);
  EXPECT_TRUE(H().log().Contains("Stage Definition Updated"));
  EXPECT_FALSE(H().log().Contains(stages(50)));
  remote->active = {{"StageDefinition", stages(1001)}};
  H().log().Clear();
  Reload();
  EXPECT_NE(Gm().StageCount(), 1001);
  EXPECT_EQ(H().log().Count("stage list not replaced"), 1u);
  EXPECT_TRUE(H().log().Contains("at most 1000 stages"));
}

TEST_F(RemoteServiceTest, AnUnavailableServiceAppliesNothingButStillLetsTheStageGo) {
  remote->status = engine::DependencyStatus::UnavailableMissing;
  remote->active = {{"VerticalForce", "300"}};
  // The wait still succeeds here, so the checked flag means that the service has answered, not
  // that it can be used. The value 300 is on offer, yet the scene's 260 stays and no fetch is
  // requested.
  LoadChecked();
  EXPECT_FLOAT_EQ(Player().VerticalForce(), 260.0f);
  EXPECT_TRUE(H().log().Contains("UnavailableMissing"));
  EXPECT_TRUE(remote->fetchExpirations.empty());
  EXPECT_FALSE(H().log().Contains("AB test StageStart"));
}

TEST_F(RemoteServiceTest, AFetchIsActivatedForTheNextSceneLoadAndEachOutcomeIsLogged) {
  remote->fetched = std::map<std::string, std::string>{{"VerticalForce", "300"}};
  remote->fetchInfo.lastFetchStatus = LastFetchStatus::Success;
  LoadChecked();
  // One entry without a duration: the load made exactly one fetch and passed no expiration of its
  // own.
  EXPECT_EQ(remote->fetchExpirations, (std::vector<std::optional<std::chrono::seconds>>{std::nullopt}))
      << "the scene asks with the service's default expiration";
  // The end of the fetch is handled in a later frame, so the log is read only after another step.
  H().Step();
  EXPECT_TRUE(H().log().Contains("Fetch completed successfully!"));
  EXPECT_TRUE(H().log().Contains("activate fetched"));
  EXPECT_TRUE(H().log().Contains("Remote data loaded and ready (last fetch time"));
  EXPECT_TRUE(H().log().Contains("AB test StageStart001 logged"));
  // Activation has already put 300 among the active values while the player still has 260; the
  // reload then brings the two together.
  EXPECT_EQ(remote->active.at("VerticalForce"), "300");
  EXPECT_FLOAT_EQ(Player().VerticalForce(), 260.0f) << "this stage keeps the values it started with";
  Reload();
  EXPECT_FLOAT_EQ(Player().VerticalForce(), 300.0f);

  struct Case {
    TaskOutcome task;
    LastFetchStatus status;
    FetchFailureReason reason;
    const char* line;
  };
  for (const Case& c : std::vector<Case>{
           {TaskOutcome::Faulted, LastFetchStatus::Failure, FetchFailureReason::Throttled, "Fetch throttled until "},
           {TaskOutcome::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error, "Fetch failed for unknown reason"},
           {TaskOutcome::Canceled, LastFetchStatus::Pending, FetchFailureReason::Invalid, "Latest Fetch call still pending."}}) {
    SCOPED_TRACE(c.line);
    remote->fetchOutcome = c.task;
    remote->fetchInfo.lastFetchStatus = c.status;
    remote->fetchInfo.lastFetchFailureReason = c.reason;
    // A value of "1" is ready to be delivered, so an activation after a failed or cancelled fetch
    // would show up as 1 in place of the 300 kept from the success above.
    remote->fetched = std::map<std::string, std::string>{{"VerticalForce", "1"}};
    // Without this the "activate fetched" line of the successful fetch would still be in the log
    // and fail the check below.
    H().log().Clear();
    Reload();
    H().Step();
    EXPECT_TRUE(H().log().Contains(c.task == TaskOutcome::Canceled ? "Fetch canceled." : "Fetch encountered an error."));
    EXPECT_TRUE(H().log().Contains(c.line));
    EXPECT_FALSE(H().log().Contains("activate fetched"));
    EXPECT_EQ(remote->active.at("VerticalForce"), "300");
  }
}

TEST_F(RemoteServiceTest, TheCameraTakesItsValuesAtOnceAndTheGoalOneSecondLater) {
  using Tavo::HyperCasualGame::Goal::GoalController;
  remote->active = {{"SmoothTime", "0.7"}, {"PullbackDirection", "(0, 2, 1)"}, {"ScoreMultiplier", "3.5"},
                    {"MaxJumpForce", "123"}};
  LoadChecked();
  auto* camera = Gm().CameraHandler();
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->SmoothTime(), 0.7f);
  EXPECT_EQ(camera->PullbackDirection(), engine::Vector3(0, 2, 1));
  auto* goal = engine::GameObject::FindObjectOfType<GoalController>();
  ASSERT_NE(goal, nullptr);
  EXPECT_NE(GoalController::ScoreMultiplier(), 3.5f);
  H().StepSeconds(0.9);
  EXPECT_NE(goal->MaxJumpForce(), 123.0f);
  H().StepSeconds(0.2);
  EXPECT_FLOAT_EQ(GoalController::ScoreMultiplier(), 3.5f);
  EXPECT_FLOAT_EQ(goal->MaxJumpForce(), 123.0f);
}

}  // namespace
