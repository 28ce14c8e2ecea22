// The game scene's layer collision matrix, every pair of the 32 layers in both orders, against
// the table below. A matrix kept on one side only, or minions pushing each other (a full swarm
// would jam and cost the physics dearly), shows here as the pair that differs.
#include <array>

#include "GameFixture.h"
#include "engine/physics/Physics.h"

namespace {

// The layers the game puts objects on: the shipped track floor (0), the named ones, and the
// character's feet, which stand on the track floor and touch nothing else.
constexpr std::array<int, 9> kUsed{0, 5, 10, 12, 14, 15, 16, 19, 20};

// 1: the two layers pass through each other. Rows and columns in the order of kUsed.
//                                           0  5 10 12 14 15 16 19 20
constexpr std::array<std::array<int, 9>, 9> kIgnored{{
    /*  0 track floor */ {{0, 0, 0, 0, 0, 0, 0, 0, 0}},
    /*  5 UI          */ {{0, 0, 0, 0, 0, 0, 0, 0, 1}},
    /* 10 pickupable  */ {{0, 0, 0, 0, 0, 0, 0, 0, 1}},
    /* 12 player      */ {{0, 0, 0, 0, 0, 0, 0, 0, 1}},
    /* 14 terrain     */ {{0, 0, 0, 0, 0, 0, 0, 0, 1}},
    /* 15 trigger     */ {{0, 0, 0, 0, 0, 0, 0, 0, 1}},
    /* 16 cola funnel */ {{0, 0, 0, 0, 0, 0, 0, 0, 1}},
    /* 19 minion      */ {{0, 0, 0, 0, 0, 0, 0, 1, 1}},
    /* 20 feet        */ {{0, 1, 1, 1, 1, 1, 1, 1, 1}},
}};

// A layer no object of the game uses collides with everything but the feet.
bool ExpectedIgnored(int a, int b) {
  int ia = -1, ib = -1;
  for (int i = 0; i < static_cast<int>(kUsed.size()); ++i) {
    if (kUsed[i] == a) ia = i;
    if (kUsed[i] == b) ib = i;
  }
  if (ia >= 0 && ib >= 0) return kIgnored[ia][ib] == 1;
  return a == 20 || b == 20;
}

class LayerMatrixTest : public gametest::GameSceneTest {};

TEST_F(LayerMatrixTest, EveryPairInBothOrdersIsTheGamesTable) {
  // The table itself reads the same both ways.
  for (std::size_t i = 0; i < kUsed.size(); ++i)
    for (std::size_t j = 0; j < kUsed.size(); ++j) ASSERT_EQ(kIgnored[i][j], kIgnored[j][i]) << kUsed[i] << "," << kUsed[j];

  Load();
  H().Step();
  for (int a = 0; a < 32; ++a)
    for (int b = 0; b < 32; ++b) {
      const bool ignored = engine::Physics::GetIgnoreLayerCollision(a, b);
      EXPECT_EQ(ignored, ExpectedIgnored(a, b)) << "layers " << a << " and " << b;
      EXPECT_EQ(ignored, engine::Physics::GetIgnoreLayerCollision(b, a)) << "layers " << a << " and " << b;
      // The masks the bodies are filtered by say the same.
      EXPECT_EQ((engine::Physics::GetLayerCollisionMask(a) >> b & 1) == 0, ignored) << "mask of " << a << ", bit " << b;
    }
}

}  // namespace
