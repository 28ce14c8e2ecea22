// Golden runs: a few stages and seeds played by the autoplayer from the command line, the coins
// each stage paid and the gold a new process loads from the store, against what the run showed:
// the eruption's peak ("highest point"), the multiplier floor the swarm landed on last ("x N"),
// and the score multiplier this test sends as a remote value. The expected pay is worked out
// here from those three, never taken from the game's own sums, so a payout that leaves out a
// factor, or a save that drops the gold, is seen. Each run's recorded input replays it: the
// replay must show the same peaks and store the same gold. A run may go on into the next stage;
// every stage it was paid for counts. The frantic player plays them: its candy lands far along
// the floors (the steady one's stays on the first, which would leave the floor's factor untested).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {
namespace fs = std::filesystem;

constexpr float kScoreMultiplier = 1.5f;

class GoldenRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("didozi-golden-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "remote.json") << R"({"ScoreMultiplier":"1.5"})";
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }
  int Exec(const std::string& args) {
    const std::string cmd = std::string(DIDOZI_APP) + " " + args + " >/dev/null 2>>" + (dir / "stderr.txt").string();
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string P(const std::string& name) const { return (dir / name).string(); }
  std::string Slurp(const std::string& name) const {
    std::ifstream in(dir / name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The gold and stage a new start of the game loads from the store.
  std::pair<int, int> Loaded(const std::string& db, const std::string& tag) {
    EXPECT_EQ(Exec("--headless --seconds 0.1 --prefs " + P(db) + " --dump " + P(tag + ".json")), 0);
    std::ifstream in(dir / (tag + ".json"));
    const nlohmann::json dump = nlohmann::json::parse(in);
    for (const auto& o : dump["scene"]["objects"])
      for (const auto& c : o["components"])
        if (c["type"] == "GameManager") return {c["fields"]["Gold"].get<int>(), c["fields"]["Stage"].get<int>()};
    ADD_FAILURE() << "no game manager in " << tag;
    return {-1, -1};
  }
  fs::path dir;
};

struct Paid {
  double peak = 0;
  int floor = 1;  // the floor multiplier starts at 1 in a new process
  int expected = 0;
  bool nearAStep = false;  // the product sits so close to a whole number that the log's six decimals cannot say
};

// Each stage's peak in the log, with the last floor multiplier set before it, worked out into coins.
std::vector<Paid> PeaksIn(const std::string& log) {
  std::vector<Paid> paid;
  int floor = 1;
  // "frame time [level: ]text"
  static const std::regex line(R"(^\d+ [\d.]+ (?:[a-z]+: )?(?:x (\d+)|highest point (-?[\d.]+))$)");
  std::istringstream in(log);
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    if (!std::regex_match(l, m, line)) continue;
    if (m[1].matched) {
      floor = std::stoi(m[1]);
      continue;
    }
    Paid p;
    p.peak = std::stod(m[2]);
    p.floor = floor;
    // The rule: peak x score multiplier x floor, in single precision, cut toward zero.
    p.expected = static_cast<int>(static_cast<float>(p.peak) * kScoreMultiplier * static_cast<float>(floor));
    const double exact = p.peak * kScoreMultiplier * floor;
    p.nearAStep = std::fabs(exact - std::round(exact)) < 1e-4 * std::max(1.0, exact);
    paid.push_back(p);
  }
  return paid;
}

// "Autoplay: stage N paid C coins", in order.
std::vector<int> PaidLines(const std::string& log) {
  std::vector<int> coins;
  static const std::regex line(R"(Autoplay: stage \d+ paid (-?\d+) coins)");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
    coins.push_back(std::stoi((*it)[1]));
  return coins;
}

TEST_F(GoldenRun, TheCoinsPaidAndTheGoldStoredArePeakTimesScoreTimesFloor) {
  struct Case {
    int stage, seed;
  };
  bool someFloorAboveOne = false;
  for (const Case c : {Case{1, 5}, Case{4, 3}, Case{11, 2}, Case{20, 1}}) {
    const std::string n = std::to_string(c.stage) + "-" + std::to_string(c.seed);
    const std::string common = " --headless --stage " + std::to_string(c.stage) + " --seed " + std::to_string(c.seed) +
                               " --seconds 45 --remote-config " + P("remote.json");
    ASSERT_EQ(Exec(common + " --autoplay frantic --prefs " + P(n + ".db") + " --log " + P(n + ".txt") + " --record " +
                   P(n + ".jsonl")),
              0)
        << Slurp("stderr.txt");
    const std::string log = Slurp(n + ".txt");
    const std::vector<Paid> peaks = PeaksIn(log);
    const std::vector<int> paid = PaidLines(log);
    ASSERT_FALSE(paid.empty()) << "stage " << n << " paid nothing";
    ASSERT_GE(peaks.size(), paid.size()) << "stage " << n;
    int gold = 0;
    for (std::size_t i = 0; i < paid.size(); ++i) {
      const Paid& p = peaks[i];
      someFloorAboveOne = someFloorAboveOne || p.floor > 1;
      if (p.nearAStep) EXPECT_NEAR(paid[i], p.expected, 1) << "stage " << n;
      else EXPECT_EQ(paid[i], p.expected) << "stage " << n << ": peak " << p.peak << " x " << kScoreMultiplier << " x floor " << p.floor;
      gold += paid[i];
    }
    const auto [storedGold, storedStage] = Loaded(n + ".db", n + "-load");
    EXPECT_EQ(storedGold, gold) << "stage " << n;
    EXPECT_GE(storedStage, c.stage) << "stage " << n << ": the store moved on";

    // The recording replays the run: the same peak, the same gold stored.
    ASSERT_EQ(Exec(common + " --prefs " + P(n + "-replay.db") + " --input " + P(n + ".jsonl") + " --log " +
                   P(n + "-replay.txt")),
              0);
    const std::vector<Paid> replayed = PeaksIn(Slurp(n + "-replay.txt"));
    ASSERT_EQ(replayed.size(), peaks.size()) << "stage " << n;
    for (std::size_t i = 0; i < peaks.size(); ++i) {
      EXPECT_EQ(replayed[i].peak, peaks[i].peak) << "stage " << n;
      EXPECT_EQ(replayed[i].floor, peaks[i].floor) << "stage " << n;
    }
    EXPECT_EQ(Loaded(n + "-replay.db", n + "-replay-load").first, storedGold) << "stage " << n;
  }
  EXPECT_TRUE(someFloorAboveOne) << "no run landed on a floor that multiplies: the floor's factor went untested";
}

}  // namespace
