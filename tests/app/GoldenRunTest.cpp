// Golden runs: a few stages and seeds played by the autoplayer from the command line, the coins
// each stage paid and the gold a new process loads from the store, against what the run showed:
// the eruption's peak ("highest point"), the multiplier floor the swarm landed on last ("x N"),
// and the score multiplier this test sends as a remote value. The expected pay is worked out
// here from those three, never taken from the game's own sums, so a payout that leaves out a
// factor, or a save that drops the gold, is seen. Each run's recorded input replays it: the
// replay must show the same peaks and store the same gold. A run may go on into the next stage;
// every stage it was paid for counts. The frantic player plays them: its candy lands far along
// the floors (the steady one's stays on the first, which would leave the floor's factor untested).
// One more run takes the roulette: the rewarded stop pays the plain amount times the sector
// under the needle, the sector worked out here from the needle's angle and the wheel's table.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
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

// The object at `path` in a dump's scene or among the objects kept across scenes, or null.
const nlohmann::json* Object(const nlohmann::json& dump, const std::string& path) {
  const nlohmann::json* found = nullptr;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
    if (found) return;
    if (o.value("path", "") == path) found = &o;
    if (const auto children = o.find("children"); children != o.end())
      for (const auto& c : *children) walk(c);
  };
  for (const char* root : {"scene", "persistent"})
    if (dump.contains(root))
      for (const auto& o : dump[root]["objects"]) walk(o);
  return found;
}

const nlohmann::json* Component(const nlohmann::json* object, const std::string& type) {
  if (!object) return nullptr;
  for (const auto& c : (*object)["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

// Bottom-left screen pixels (the dump's) as the scripts' top-left ones.
std::string TapAt(double t, const nlohmann::json& position) {
  std::ostringstream o;
  o << R"({"t":)" << t << R"(,"tap":[)" << position["x"].get<double>() << ","
    << 1920.0 - position["y"].get<double>() << "]}";
  return o.str();
}

// The frame of the first log line that ends with `text`, or -1.
int FrameOf(const std::string& log, const std::string& text) {
  std::istringstream in(log);
  for (std::string l; std::getline(in, l);)
    if (l.size() >= text.size() && l.compare(l.size() - text.size(), text.size(), text) == 0) return std::stoi(l);
  return -1;
}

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

TEST_F(GoldenRun, TheRouletteStoppedPaysThePlainAmountTimesTheSectorUnderTheNeedle) {
  // The frantic player's taps up to the result screen, then a finger on the roulette's button
  // half a second into the swing (the needle near the middle sector), then the ad closed.
  const std::string common = " --headless --stage 1 --seed 5 --remote-config " + P("remote.json");
  ASSERT_EQ(Exec(common + " --seconds 20 --autoplay frantic --prefs " + P("r-auto.db") + " --log " + P("r-auto.txt") +
                 " --record " + P("r-auto.jsonl")),
            0)
      << Slurp("stderr.txt");
  const std::string autoLog = Slurp("r-auto.txt");
  const std::vector<Paid> peaks = PeaksIn(autoLog);
  const int passed = FrameOf(autoLog, "Stage 1 passed!");
  ASSERT_GT(passed, 0);
  ASSERT_FALSE(peaks.empty());
  const double result = passed / 60.0;  // the scripts' clock: frames at the fixed 60 a second

  std::string script;
  {
    std::istringstream in(Slurp("r-auto.jsonl"));
    for (std::string l; std::getline(in, l);)
      if (!l.empty() && nlohmann::json::parse(l)["t"].get<double>() < result) script += l + "\n";
  }
  // Where the roulette's button is, from the result screen as it shows.
  std::ofstream(dir / "r-look.jsonl") << script;
  ASSERT_EQ(Exec(common + " --seconds " + std::to_string(result + 0.25) + " --input " + P("r-look.jsonl") + " --prefs " +
                 P("r-look.db") + " --dump " + P("r-look.json")),
            0);
  const nlohmann::json look = nlohmann::json::parse(Slurp("r-look.json"));
  const nlohmann::json* button = Object(look, "UI/ResultPanel/Roulette/RewardButton");
  ASSERT_TRUE(button && (*button)["activeInHierarchy"].get<bool>()) << "no roulette on the result screen";
  script += TapAt(result + 0.5, (*button)["position"]) + "\n";

  // The ad stays up until it is closed: its close button and the stopped needle, ten seconds on.
  std::ofstream(dir / "r-stop.jsonl") << script;
  ASSERT_EQ(Exec(common + " --seconds " + std::to_string(result + 10.5) + " --input " + P("r-stop.jsonl") + " --prefs " +
                 P("r-stop.db") + " --log " + P("r-stop.txt") + " --dump " + P("r-stop.json")),
            0);
  const std::string stopLog = Slurp("r-stop.txt");
  const int rewarded = FrameOf(stopLog, "Rewarded ad received reward");
  ASSERT_GT(rewarded, 0) << "the roulette's press showed no rewarded ad";
  const nlohmann::json stop = nlohmann::json::parse(Slurp("r-stop.json"));
  const nlohmann::json* close = Object(stop, "SimulatedAd/Close");
  ASSERT_TRUE(close && (*close)["activeInHierarchy"].get<bool>());
  const nlohmann::json* needle = Object(stop, "UI/ResultPanel/Roulette/Needle");
  const nlohmann::json* wheel = Component(Object(stop, "UI/ResultPanel/Roulette/Wheel"), "RadialMultiplierLength");
  ASSERT_TRUE(needle && wheel);

  // The needle's place on the swing's 0-to-1 scale, from its angle (start +90, end -90, the
  // wheel's circle counted as 359 degrees), then the first sector whose bound it does not pass.
  const double z = std::fmod((*needle)["eulerAngles"]["z"].get<double>() + 360.0, 360.0);
  const double span = -90.0 + 359.0 - 90.0;
  const double limit = 359.0 - 90.0;
  const double value = (z >= limit ? std::fabs(z - 360.0) + 90.0 : 90.0 - z) / (span + 1.0);
  int sector = 1;
  for (const auto& s : wheel->at("fields")["minigameMultiplierList"])
    if (value <= s["value"].get<double>()) {
      sector = s["multiplication"].get<int>();
      break;
    }
  EXPECT_GT(sector, 1) << "the needle stopped at " << value << ", outside every sector";

  script += TapAt(rewarded / 60.0 + 0.25, (*close)["position"]) + "\n";
  std::ofstream(dir / "r-play.jsonl") << script;
  ASSERT_EQ(Exec(common + " --seconds 30 --input " + P("r-play.jsonl") + " --prefs " + P("r-play.db") + " --log " +
                 P("r-play.txt")),
            0);
  const int plain = peaks.front().expected;
  const auto [gold, stage] = Loaded("r-play.db", "r-play-load");
  EXPECT_EQ(gold, plain * sector) << "peak " << peaks.front().peak << " x " << kScoreMultiplier << " x floor "
                                  << peaks.front().floor << " = " << plain << ", the needle at " << value << " on x"
                                  << sector;
  EXPECT_EQ(stage, 1) << "the store should hold the second stage (index 1)";
  // A rewarded ad was taken on this result screen: no interstitial follows it.
  const std::string playLog = Slurp("r-play.txt");
  const int dismissed = FrameOf(playLog, "Rewarded ad dismissed");
  ASSERT_GT(dismissed, 0);
  EXPECT_EQ(playLog.find("Interstitial requested", playLog.find("Rewarded ad dismissed")), std::string::npos)
      << "an interstitial after the rewarded roulette";
}

}  // namespace
