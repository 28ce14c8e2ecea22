#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {
namespace fs = std::filesystem;

struct Outcome {
  int code = -1;
  std::string err;
};

class App : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("didozi-app-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  Outcome Exec(const std::string& args) {
    std::string errFile = (dir / "stderr.txt").string();
    std::string cmd = std::string(DIDOZI_APP) + " " + args + " 2>" + errFile + " >/dev/null";
    int status = std::system(cmd.c_str());
    Outcome r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    r.err = ss.str();
    return r;
  }
  std::string P(const std::string& name) { return (dir / name).string(); }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  nlohmann::json ReadJson(const std::string& name) {
    std::ifstream in(dir / name);
    return nlohmann::json::parse(in);
  }
  fs::path dir;
};

TEST_F(App, HeadlessRunDumpsTheSceneAndExitsZero) {
  Outcome r = Exec("--headless --seconds 0.5 --fps 30 --seed 7 --prefs " + P("p.db") + " --dump " + P("out.json") +
               " --log " + P("log.txt"));
  ASSERT_EQ(r.code, 0) << r.err;
  auto j = ReadJson("out.json");
  EXPECT_EQ(j["frame"], 15);
  EXPECT_EQ(j["scene"]["buildIndex"], 0);
  EXPECT_TRUE(j["scene"]["objects"].is_array());
  EXPECT_TRUE(fs::exists(dir / "log.txt"));
}

TEST_F(App, WrongOptionsPrintUsageAndExitTwo) {
  for (const char* args : {"--bogus", "--seconds", "--seconds abc", "--fps 0", "--pref novalue", "--window 10", "nosuchcommand"}) {
    Outcome r = Exec(std::string("--headless ") + args);
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << args;
  }
}

TEST_F(App, BadInputSceneOrStoreFilesNameTheFileAndExitTwo) {
  Write("bad.jsonl", "{\"t\":0.1,\"tap\":[1,2]}\n{\"t\":oops}\n");
  Write("junk.db", "this is not a database, just text that happens to be long enough");
  fs::create_directories(dir / "content/scenes");
  Write("content/scenes/Game.scene.json", "{\"name\": \"Game\", \"objects\": [{\"name\": 3}]}");
  struct Case {
    std::string args, mention;
  } cases[] = {
      {"--input " + P("bad.jsonl") + " --prefs " + P("p.db"), "bad.jsonl:2"},
      {"--input " + P("missing.jsonl") + " --prefs " + P("p.db"), "missing.jsonl"},
      {"--prefs " + P("junk.db"), "junk.db"},
      {"--prefs " + P("p.db") + " --content " + P("content"), "Game.scene.json"},
  };
  for (auto& c : cases) {
    Outcome r = Exec("--headless --seconds 0.1 " + c.args);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.mention), std::string::npos) << r.err;
  }
  // The refused store file is left as it was.
  std::ifstream in(dir / "junk.db");
  std::string first;
  in >> first;
  EXPECT_EQ(first, "this");
}

}  // namespace

namespace {

// Taps every 0.9 s from 1.2 s, as a new player would, for the whole run.
std::string TapEvery09(double until) {
  std::string out;
  for (int i = 0; 1.2 + 0.9 * i < until; ++i)
    out += "{\"t\":" + std::to_string(1.2 + 0.9 * i) + ",\"tap\":[540,1400]}\n";
  return out;
}

int StateIn(const nlohmann::json& dump) {
  for (const auto& o : dump["scene"]["objects"])
    for (const auto& c : o["components"])
      if (c["type"] == "GameManager") return c["fields"]["GameState"].get<int>();
  return -1;
}

TEST_F(App, EverySeedWinsTheFirstStage) {
  Write("taps.jsonl", TapEvery09(30));
  for (int seed = 1; seed <= 12; ++seed) {
    const std::string n = std::to_string(seed);
    Outcome r = Exec("--headless --seconds 30 --seed " + n + " --input " + P("taps.jsonl") + " --prefs " +
                     P("p" + n + ".db") + " --log " + P("log" + n + ".txt") + " --dump " + P("out" + n + ".json"));
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream in(dir / ("log" + n + ".txt"));
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_NE(log.str().find("highest point "), std::string::npos) << "seed " << n;
    EXPECT_NE(log.str().find("Stage 1 passed!"), std::string::npos) << "seed " << n;
    EXPECT_EQ(StateIn(ReadJson("out" + n + ".json")), 8) << "seed " << n;
  }
}

}  // namespace
