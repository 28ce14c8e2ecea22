// The didozi count and its swarm: first spawn, every operator, the cap, losses and hand-over.
#include <algorithm>

#include "CharacterFixture.h"

#include "pool/SpawnableObject.h"

namespace {

using chartest::CharacterFixture;
using Op = Tavo::Helper::ArithmeticOperator;

// Follows the didozi count and the list of minions that shows it, two numbers that can differ. The
// inherited fixture loads the scene and runs one frame; StartPlaying() then waits for the first
// minion and touches the screen, so most cases begin with a count of 1 and one hidden minion. From
// there CollectCoin() and MinusCoin() change the count, and the cases check the list, the
// character's own model and its box collider. With one minion the model and collider are on; with
// more, the swarm takes their place.
class SwarmTest : public CharacterFixture {};

// The waits bracket the spawn: nothing after about 1.4 s, one minion after 1.6 s.
TEST_F(SwarmTest, StartsStillAndSpawnsTheFirstHiddenMinionAfterOneAndAHalfSeconds) {
  EXPECT_FALSE(player->RgBody()->useGravity());
  EXPECT_FALSE(player->IsControlled());
  h.StepSeconds(1.4);
  EXPECT_EQ(player->DidoziCollected(), 0);
  EXPECT_EQ(Minions(), 0u);
  h.StepSeconds(0.2);
  EXPECT_EQ(player->DidoziCollected(), 1);
  ASSERT_EQ(Minions(), 1u);
  auto& first = player->MinionList()[0]->transform();
  EXPECT_FALSE(first.gameObject().activeSelf());
  EXPECT_EQ(player->MinionPlayer(), &first);
  EXPECT_LT(engine::Vector3::Distance(first.position(), player->transform().position()), 0.05f);
  EXPECT_TRUE(first.GetChild(0).GetChild(0).localEulerAngles() == engine::Vector3::zero);
  // The first touch starts the stage: control and gravity come on, the collider too.
  h.Press(540, 1000);
  h.Step(1);
  EXPECT_TRUE(player->IsControlled());
  EXPECT_TRUE(player->RgBody()->useGravity());
  EXPECT_TRUE(player->BoxCol()->enabled());
}

// Only the fixture's single frame has run here, so the count rises to 1 while the list stays
// empty.
TEST_F(SwarmTest, CollectingBeforeTheFirstSpawnOnlyCounts) {
  player->CollectCoin(1, Op::Addition);
  EXPECT_EQ(player->DidoziCollected(), 1);
  EXPECT_EQ(Minions(), 0u);
}

TEST_F(SwarmTest, RiseToFourShowsTheSwarmAroundTheCharacter) {
  StartPlaying();
  player->CollectCoin(3, Op::Addition);
  EXPECT_EQ(player->DidoziCollected(), 4);
  ASSERT_EQ(Minions(), 4u);
  EXPECT_EQ(player->MinionSelfRotateList().size(), 4u);
  EXPECT_FALSE(Model().gameObject().activeSelf());
  EXPECT_FALSE(player->BoxCol()->enabled());
  EXPECT_TRUE(player->MinionPlayer()->gameObject().activeSelf());
  EXPECT_LT(engine::Vector3::Distance(player->MinionPlayer()->position(), player->transform().position()), 1e-3f);
  for (std::size_t i = 1; i < 4; ++i)
    EXPECT_LE(engine::Vector3::Distance(player->MinionList()[i]->transform().position(), player->transform().position()),
              player->SphereSize() + 1e-3f);
  EXPECT_FALSE(player->MinionSphere()->gameObject().activeSelf());
}

struct CountCase {
  const char* name;
  int start;
  int value;
  Tavo::Helper::ArithmeticOperator op;
  // The expected count and list size are separate because the list is capped: a count of 600 goes
  // with 501 minions.
  int count;
  std::size_t minions;
};

class CountTable : public SwarmTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountTable, CountAndSwarmFollowTheOperator) {
  const CountCase& c = GetParam();
  StartPlaying();
  player->CollectCoin(c.start - 1, Op::Addition);
  ASSERT_EQ(player->DidoziCollected(), c.start);
  auto* firstMinion = player->MinionList().front().get();
  const float centreY = player->transform().position().y;
  player->CollectCoin(c.value, c.op);
  EXPECT_EQ(player->DidoziCollected(), c.count);
  EXPECT_EQ(Minions(), c.minions);
  EXPECT_EQ(player->MinionSelfRotateList().size(), c.minions);
  if (c.minions < static_cast<std::size_t>(c.start)) {
    // The oldest go first, the stand-in among them.
    for (auto& m : player->MinionList()) EXPECT_NE(m.get(), firstMinion);
  }
  const bool single = c.minions == 1;
  EXPECT_EQ(Model().gameObject().activeSelf(), single);
  EXPECT_EQ(player->BoxCol()->enabled(), single);
  if (single) {
    // The last minion hands the character over: it stands where that minion was, hidden, but
    // never lower than the swarm's centre (a minion of the cloud may hang inside the track).
    auto& last = player->MinionList()[0]->transform();
    EXPECT_FALSE(last.gameObject().activeSelf());
    const engine::Vector3 p = player->transform().position(), at = last.position();
    EXPECT_NEAR(p.x, at.x, 1e-3f);
    EXPECT_NEAR(p.z, at.z, 1e-3f);
    EXPECT_NEAR(p.y, std::max(at.y, centreY), 1e-3f);
  }
}

// Division drops the remainder, 5 / 2 = 2, and results below 1 are raised to 1: 4 / 5 = 0 and 3 -
// 10 = -7 both end at 1. Dividing by 0 or -1 also ends at 1. In the last row 200 * 3 = 600 is
// counted in full while the list stops at 501.
INSTANTIATE_TEST_SUITE_P(
    Operators, CountTable,
    ::testing::Values(CountCase{"FiveHalved", 5, 2, Op::Division, 2, 2},
                      CountCase{"FourByFiveFloorsAndHandsOver", 4, 5, Op::Division, 1, 1},
                      CountCase{"ByZero", 3, 0, Op::Division, 1, 1},
                      CountCase{"ByMinusOne", 3, -1, Op::Division, 1, 1},
                      CountCase{"SubtractBelowZero", 3, 10, Op::Subtraction, 1, 1},
                      CountCase{"Subtract", 6, 2, Op::Subtraction, 4, 4},
                      CountCase{"Multiply", 3, 4, Op::Multiplication, 12, 12},
                      CountCase{"TimesThreePastTheCap", 200, 3, Op::Multiplication, 600, 501}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwarmTest, LossesBeyondTheCapPushWithoutTakingMinions) {
  StartPlaying();
  // 1 + 199 = 200, and times 3 gives a count of 600 over a swarm of 501.
  player->CollectCoin(199, Op::Addition);
  player->CollectCoin(3, Op::Multiplication);
  ASSERT_EQ(Minions(), 501u);
  // Both speeds lie outside the limits checked below, so the loss has to rein them in: upward from
  // 25 to at most 10, backward from -9 to no more than 3.
  player->RgBody()->SetVelocity({0, 25, -9});
  player->MinusCoin();
  EXPECT_EQ(player->DidoziCollected(), 599);
  EXPECT_EQ(Minions(), 501u);
  EXPECT_LE(player->RgBody()->velocity().y, 10.0f);
  EXPECT_GE(player->RgBody()->velocity().z, -3.0f);
  // Once the count is back at the swarm, a loss takes the minion that was hit.
  player->CollectCoin(98, Op::Subtraction);
  ASSERT_EQ(player->DidoziCollected(), 501);
  // A minion from the middle of the list, so that removing the oldest instead would be noticed.
  auto* hit = player->MinionList()[10].get();
  player->MinusCoin(hit);
  EXPECT_EQ(player->DidoziCollected(), 500);
  EXPECT_EQ(Minions(), 500u);
  EXPECT_FALSE(hit->gameObject().activeSelf());
  for (auto& m : player->MinionList()) EXPECT_NE(m.get(), hit);
}

TEST_F(SwarmTest, RemoteUpdateSetsTheCountButNotTheSwarmShape) {
  StartPlaying();
  player->RCUpdate({{"VerticalForce", 1.0f},
                    {"ReturnDefaultRotateDuration", 8.0f},
                    {"DidoziCollected", 42},
                    {"MinDidoziCollected", 3},
                    {"BounceBackHorizontalMultiplier", 5},
                    {"SphereSize", 9.0f},
                    {"MaxMinion", 12}});
  EXPECT_EQ(player->DidoziCollected(), 42);
  EXPECT_EQ(player->MinDidoziCollected(), 3);
  EXPECT_FLOAT_EQ(player->VerticalForce(), 1);
  EXPECT_FLOAT_EQ(player->ReturnDefaultRotateDuration(), 8);
  EXPECT_EQ(player->MaxMinion(), 500);
  EXPECT_FLOAT_EQ(player->SphereSize(), 1.1f);
  EXPECT_EQ(player->BounceBackHorizontalMultiplier(), 2);
}

}  // namespace
