#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <httplib.h>

#include <thread>

#include <nlohmann/json.hpp>

#include "engine/services/desktop/ServiceDatabase.h"

namespace {
namespace fs = std::filesystem;

// How one run of the game ended; the code stays -1 until Exec fills it in.
struct Outcome {
  int code = -1;
  std::string err;
};

class App : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name together keep tests that run at the same time in separate
    // folders, so their stores and dumps do not mix.
    dir = fs::temp_directory_path() / ("didozi-app-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // `env` goes before the command: "SDL_VIDEODRIVER=offscreen", "-u DISPLAY".
  Outcome Exec(const std::string& args, const std::string& env = "") {
    // Each Exec overwrites this file, so the text of an earlier run survives only in its Outcome.
    std::string errFile = (dir / "stderr.txt").string();
    // The parts must stay in this order: the folder change, the environment, the program, its
    // arguments. With cwd "/t" and env "-u DISPLAY" the shell gets: cd '/t' && env -u DISPLAY,
    // then the game. Arguments reach the shell unquoted, so it splits them at spaces.
    std::string cmd = (cwd.empty() ? "" : "cd '" + cwd + "' && ") + (env.empty() ? "" : "env " + env + " ") +
                      std::string(DIDOZI_APP) + " " + args + " 2>" + errFile + " >/dev/null";
    int status = std::system(cmd.c_str());
    Outcome r;
    // A normal exit gives the game's own code. Death by a signal gives 128 plus the signal number,
    // so a segmentation fault (11) reads as 139 and cannot pass for the 0 or 2 the tests expect.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    r.err = ss.str();
    return r;
  }
  std::string P(const std::string& name) { return (dir / name).string(); }
  // The stream is a temporary: it is flushed and closed at the end of the statement, so the file
  // is complete before the game starts.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  // The parser throws on a missing or broken file, which is why tests assert the exit code before
  // they read a dump.
  nlohmann::json ReadJson(const std::string& name) {
    std::ifstream in(dir / name);
    return nlohmann::json::parse(in);
  }
  fs::path dir;
  std::string cwd;  // where Exec starts the game; empty: the test's own folder
};

TEST_F(App, HeadlessRunDumpsTheSceneAndExitsZero) {
  Outcome r = Exec("--headless --seconds 0.5 --fps 30 --seed 7 --prefs " + P("p.db") + " --dump " + P("out.json") +
               " --log " + P("log.txt"));
  ASSERT_EQ(r.code, 0) << r.err;
  auto j = ReadJson("out.json");
  // Half a second at 30 frames a second is 15 frames.
  EXPECT_EQ(j["frame"], 15);
  EXPECT_EQ(j["scene"]["buildIndex"], 0);
  EXPECT_TRUE(j["scene"]["objects"].is_array());
  EXPECT_TRUE(fs::exists(dir / "log.txt"));
}

TEST_F(App, TheContentIsFoundFromWhereTheGameIsNotFromTheWorkingFolder) {
  cwd = dir.string();  // holds no content/
  // Removing DIDOZI_CONTENT from the environment leaves the game to find its content without that
  // hint, while the working folder offers none either.
  Outcome r = Exec("--headless --seconds 0.5 --seed 7 --prefs " + P("p.db") + " --dump " + P("out.json") + " --log " +
                   P("log.txt"), "-u DIDOZI_CONTENT");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string dump = ReadJson("out.json").dump();
  // The manager's presence in the dump shows that a scene was really loaded; the log is then
  // searched for content that failed to load without ending the run.
  EXPECT_NE(dump.find("\"GameManager\""), std::string::npos);
  std::ifstream in(dir / "log.txt");
  std::stringstream log;
  log << in.rdbuf();
  EXPECT_EQ(log.str().find("no template"), std::string::npos) << log.str();
  EXPECT_EQ(log.str().find("cannot be read"), std::string::npos) << log.str();
}

TEST_F(App, WrongOptionsPrintUsageAndExitTwo) {
  for (const char* args : {"--bogus", "--seconds", "--seconds abc", "--fps 0", "--pref novalue", "--window 10", "--stage 0", "--stage x", "nosuchcommand",
                           "--seconds nan", "--seconds inf", "--seconds 1e400", "--seconds -1", "--seed 4294967296",
                           "--seed -1", "--window 1e300x100", "--pref Gold=2147483648", "--pref Gold=9999999999",
                           "--pref X=1e999", "--pref X=-1e39", "--pref X=1e-50", "--screenshot s.png --seconds 1",
                           "--scene 3", "--scene -1", "--scene x", "--scene 1.0", "--autoplay wobbly"}) {
    Outcome r = Exec(std::string("--headless ") + args);
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << args;
  }
}

TEST_F(App, BadInputSceneOrStoreFilesNameTheFileAndExitTwo) {
  Write("bad.jsonl", "{\"t\":0.1,\"tap\":[1,2]}\n{\"t\":oops}\n");
  Write("huge.jsonl", "{\"t\":1e400,\"tap\":[540,1400]}\n");
  fs::create_directories(dir / "folder");
  ASSERT_EQ(::mkfifo(P("fifo").c_str(), 0600), 0);
  Write("junk.db", "this is not a database, just text that happens to be long enough");
  fs::create_directories(dir / "content/scenes");
  Write("content/scenes/Game.scene.json", "{\"name\": \"Game\", \"objects\": [{\"name\": 3}]}");
  struct Case {
    std::string args, mention;
  } cases[] = {
      {"--input " + P("bad.jsonl") + " --prefs " + P("p.db"), "bad.jsonl:2"},
      {"--input " + P("missing.jsonl") + " --prefs " + P("p.db"), "missing.jsonl"},
      {"--prefs " + P("junk.db"), "junk.db"},
      {"--input " + P("huge.jsonl") + " --prefs " + P("p.db"), "huge.jsonl:1"},
      {"--input " + P("folder") + " --prefs " + P("p.db"), "folder"},
      {"--prefs " + P("folder"), "folder"},
      {"--prefs " + P("fifo"), "fifo"},
      {"--prefs /dev/null", "/dev/null"},
      {"--prefs " + P("p.db") + " --content " + P("content"), "Game.scene.json"},
      {"--prefs " + P("p.db") + " --analytics " + P("junk.db"), "junk.db: cannot be used as the analytics table"},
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
  EXPECT_FALSE(fs::exists("/dev/null-journal"));
}

// The one rendered run of the suite: it runs under the leak checker like every test, with only
// the GL driver's own leaks suppressed (by its library's name).
// The game is laid out upright: a landscape window is refused with one line, before anything
// opens; a tall phone's and a tablet's shape are fine.
TEST_F(App, ALandscapeWindowIsRefusedWithOneLine) {
  Outcome r = Exec("--window 960x540 --seconds 1", "SDL_VIDEODRIVER=offscreen");
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("--window 960x540"), std::string::npos) << r.err;
  EXPECT_EQ(Exec("--window 270x600 --seconds 0.1 --prefs " + P("tall.db"), "SDL_VIDEODRIVER=offscreen").code, 0);
}

// The one rendered run of the suite: it runs under the leak checker like every test, with only
// the GL driver's own leaks suppressed (by its library's name).
TEST_F(App, AnOffscreenRunWritesItsScreenshotCleanly) {
  // There is no --headless here: SDL's offscreen driver lets the game render without a display.
  Outcome r = Exec("--seconds 0.3 --fps 30 --prefs " + P("p.db") + " --screenshot " + P("shot.png"), "SDL_VIDEODRIVER=offscreen");
  EXPECT_EQ(r.code, 0) << r.err;
  // A missing file counts as 0 bytes, so the check fails with a plain comparison instead of
  // file_size throwing. The lower bound also rejects an empty or barely started image.
  EXPECT_GT(fs::exists(dir / "shot.png") ? fs::file_size(dir / "shot.png") : 0u, 1000u);
  EXPECT_EQ(r.err.find("LeakSanitizer"), std::string::npos) << r.err;
}

TEST_F(App, AWindowWithoutADisplayStopsWithTheHeadlessHint) {
  // All three variables are removed so that neither a desktop session nor a driver chosen by the
  // caller can supply a window.
  Outcome r = Exec("--seconds 30 --prefs " + P("p.db"), "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_NE(r.err.find("try --headless"), std::string::npos) << r.err;
}

// Every --pref value is checked before any is written; the good ones go in one commit.
TEST_F(App, PrefValuesAreTypedCheckedAndWrittenTogether) {
  // The good value comes first on purpose: if values were stored as they are parsed, Gold=5 would
  // already have created the store before X=1e999 is refused.
  Outcome r = Exec("--headless --seconds 0.1 --prefs " + P("p.db") + " --pref Gold=5 --pref X=1e999");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("X=1e999"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "p.db"));

  // The same store path now gets the two extremes of int and a text value, all of which the option
  // accepts.
  r = Exec("--headless --seconds 0.1 --prefs " + P("p.db") + " --dump " + P("out.json") +
           " --pref Stage=2147483647 --pref Gold=-2147483648 --pref Skin=Mirror --log " + P("log.txt"));
  ASSERT_EQ(r.code, 0) << r.err;
  std::ifstream log(dir / "log.txt");
  std::stringstream text;
  text << log.rdbuf();
  // Both values are ints in range for the option, and out of range for the game: the game
  // starts from stage 0 with no gold, saying so once each.
  EXPECT_NE(text.str().find("\"Stage\" holds 2147483647"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("\"Gold\" holds -2147483648"), std::string::npos) << text.str();
}

}  // namespace

namespace {

// Taps every 0.9 s from 1.2 s, as a new player would, for the whole run.
std::string TapEvery09(double until) {
  // One JSON object per line, the format that --input reads.
  std::string out;
  // Each time is computed from the index, so rounding errors do not add up. The end is exclusive:
  // with until = 5 the taps fall at 1.2, 2.1, 3.0, 3.9 and 4.8.
  for (int i = 0; 1.2 + 0.9 * i < until; ++i)
    out += "{\"t\":" + std::to_string(1.2 + 0.9 * i) + ",\"tap\":[540,1400]}\n";
  return out;
}

// Looks only at the scene's top-level objects, not at their children, and gives -1 when none of
// them carries a GameManager.
int StateIn(const nlohmann::json& dump) {
  for (const auto& o : dump["scene"]["objects"])
    for (const auto& c : o["components"])
      if (c["type"] == "GameManager") return c["fields"]["GameState"].get<int>();
  return -1;
}

TEST_F(App, EverySeedWinsTheFirstStage) {
  Write("taps.jsonl", TapEvery09(30));
  for (int seed = 1; seed <= 12; ++seed) {
    // The number goes into every file name, so each seed starts from a fresh store at the first
    // stage and no progress passes from one seed to the next.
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

// The player's vertical force as the dump shows it.
double DumpedVerticalForce(const nlohmann::json& j) {
  // Searches depth first and stops at the first match. Since -1 means "not found" and callers test
  // for f >= 0, a negative force would be passed over as if it were missing.
  if (j.is_object()) {
    if (j.value("type", "") == "PlayerController" && j.contains("fields") && j["fields"].contains("verticalForce"))
      return j["fields"]["verticalForce"].get<double>();
    for (auto& [k, v] : j.items())
      if (double f = DumpedVerticalForce(v); f >= 0) return f;
  } else if (j.is_array()) {
    for (auto& v : j)
      if (double f = DumpedVerticalForce(v); f >= 0) return f;
  }
  return -1;
}

// A file that cannot be opened gives an empty string. Binary mode keeps the bytes of store files
// as they are.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The game manager's fields and the character's position at the end of a run.
struct EndOfRun {
  // Both members stay null when the component is not found, so a test can tell a missing character
  // from one at the origin.
  nlohmann::json game;
  nlohmann::json player;
};

// Walks the object and all its descendants; if a component type occurs twice, the last one visited
// wins. Every object needs both "components" and "children", because operator[] on a const object
// cannot add a missing key.
void FindEnd(const nlohmann::json& o, EndOfRun& end) {
  for (const auto& c : o["components"]) {
    // The manager is kept by its fields, but the character by the position of the object that
    // carries it.
    if (c["type"] == "GameManager") end.game = c["fields"];
    if (c["type"] == "PlayerController") end.player = o["position"];
  }
  for (const auto& child : o["children"]) FindEnd(child, end);
}

EndOfRun EndIn(const nlohmann::json& dump) {
  EndOfRun end;
  for (const auto& o : dump["scene"]["objects"]) FindEnd(o, end);
  return end;
}

// Left to itself from a fresh store, the autoplayer plays stage after stage: it collects on the
// result screen, closes the ad between stages, and turns down the progression reward's panel that
// fills on the fourth stage; the store's stage and gold grow.
TEST_F(App, AutoplayPlaysOnStageAfterStage) {
  // No stage and no input file are given, so the progress comes from the autoplayer and the store.
  // The run has to be long enough for four stages with their result screens and ads.
  Outcome r = Exec("--headless --autoplay --seconds 125 --seed 2 --prefs " + P("on.db") + " --log " + P("on.txt") +
                   " --dump " + P("on.json"));
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string log = Slurp(dir / "on.txt");
  for (int stage = 1; stage <= 4; ++stage)
    EXPECT_NE(log.find("Autoplay: stage " + std::to_string(stage) + " paid "), std::string::npos) << "stage " << stage;
  const EndOfRun end = EndIn(ReadJson("on.json"));
  // The field counts from 0 while the log counts from 1: once stage 4 has been paid, the index is
  // at least 4, the fifth stage.
  EXPECT_GE(end.game["Stage"], 4);
  EXPECT_GT(end.game["Gold"], 0);
}

// The autoplayer wins a chosen stage, and its recorded taps replay the same run with the same seed,
// exactly: every object of the scene where it was, the gold and the stage the same; so do the
// casual player's (on a stage with a gap, which it answers late now and then) and the frantic one's. The run goes
// on past the result screen (the collect, the ad, the next stage). The first stage is the shipped
// one, with its swarm landing on the reward floors; the other is a fixture stage whose list comes
// as the remote stage definition. The autoplayer casts rays the replay does not: a query that
// changed the simulation, or a physics step that hung on anything but the bodies and their
// poses, made the swarm land elsewhere and pay other gold.
TEST_F(App, AutoplayWinsAStageAndItsRecordingReplaysTheRun) {
  {
    std::ifstream in(std::string(DIDOZI_SOURCE_DIR) + "/tests/fixtures/FixtureStages.json");
    std::stringstream text;
    text << in.rdbuf();
    std::ofstream(dir / "stages.json") << nlohmann::json{{"StageDefinition", text.str()}}.dump();
  }
  struct Case {
    int stage;
    std::string seedAndContent;
    std::string model;  // the player model; the people draw their taps from the seed
  };
  for (const Case& c : {Case{1, " --seed 5", ""}, Case{4, " --seed 4 --remote-config " + P("stages.json"), ""},
                        Case{5, " --seed 4", " casual"}, Case{2, " --seed 6", " frantic"}}) {
    const std::string n = std::to_string(c.stage);
    Outcome r = Exec("--headless --autoplay" + c.model + " --stage " + n + " --seconds 28 --prefs " + P("a" + n + ".db") +
                     " --log " + P("a" + n + ".txt") + " --dump " + P("a" + n + ".json") + " --record " +
                     P("rec" + n + ".jsonl") + c.seedAndContent);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(Slurp(dir / ("a" + n + ".txt")).find("Stage " + n + " passed!"), std::string::npos) << "stage " << n;
    const nlohmann::json played = ReadJson("a" + n + ".json");
    // The autoplayer collects on the result screen and closes the ad: the run ends in the next stage.
    EXPECT_EQ(EndIn(played).game["Stage"], c.stage) << "stage " << n;
    EXPECT_GT(EndIn(played).game["Gold"], 0) << "stage " << n;

    r = Exec("--headless --stage " + n + " --seconds 28 --prefs " + P("b" + n + ".db") + " --input " +
             P("rec" + n + ".jsonl") + " --dump " + P("b" + n + ".json") + c.seedAndContent);
    ASSERT_EQ(r.code, 0) << r.err;
    const nlohmann::json replayed = ReadJson("b" + n + ".json");
    for (const char* field : {"GameState", "Stage", "Gold"})
      EXPECT_EQ(EndIn(replayed).game[field], EndIn(played).game[field]) << "stage " << n << " " << field;
    // The first place the two scenes part, if they do.
    const nlohmann::json parted = nlohmann::json::diff(played["scene"], replayed["scene"]);
    EXPECT_TRUE(parted.empty()) << "stage " << n << ": " << parted.size() << " values differ, first "
                                << (parted.empty() ? "" : parted[0].dump());
  }
}

TEST_F(App, RemoteValuesFromAFileOrOverHttpAndFromTheStoreOnTheNextRun) {
  // A shared prefix; the runs differ in their store and in where the values come from.
  const std::string run = "--headless --seconds 1 --fps 30 ";
  Write("values.json", R"({"VerticalForce":"300"})");
  ASSERT_EQ(Exec(run + "--prefs " + P("a.db") + " --remote-config " + P("values.json") + " --dump " + P("1.json")).code, 0);
  EXPECT_EQ(DumpedVerticalForce(ReadJson("1.json")), 300);
  // The second run has the same store but no --remote-config, so the 300 can only come from what
  // the first run stored.
  ASSERT_EQ(Exec(run + "--prefs " + P("a.db") + " --dump " + P("2.json")).code, 0);
  EXPECT_EQ(DumpedVerticalForce(ReadJson("2.json")), 300) << "activated values stay for the next run";

  httplib::Server server;
  server.Get("/values.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"VerticalForce":"300"})", "application/json");
  });
  // Binding comes before the thread starts, so the port the system picked is known when the game's
  // address is built.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  ASSERT_EQ(Exec(run + "--prefs " + P("h.db") + " --remote-config http://127.0.0.1:" + std::to_string(port) +
                 "/values.json --dump " + P("3.json"))
                .code,
            0);
  // listen_after_bind returns only once the server is stopped, so joining first would wait
  // forever.
  server.stop();
  serving.join();
  EXPECT_EQ(DumpedVerticalForce(ReadJson("3.json")), 300);

  // The closing brace is left out. A configuration that cannot be parsed must not stop the game:
  // the run exits with 0 and, on a new store, falls back to 260.
  Write("bad.json", R"({"VerticalForce": 3)");
  ASSERT_EQ(Exec(run + "--prefs " + P("b.db") + " --remote-config " + P("bad.json") + " --dump " + P("4.json") +
                 " --log " + P("4.txt"))
                .code,
            0);
  EXPECT_EQ(DumpedVerticalForce(ReadJson("4.json")), 260);
  const std::string log = Slurp(dir / "4.txt");
  std::size_t lines = 0;
  // Each search resumes one character after the last hit, which counts every occurrence; the
  // failure has to be logged exactly once, not once per frame or retry.
  for (std::size_t at = log.find("Remote configuration: the fetch from"); at != std::string::npos;
       at = log.find("Remote configuration: the fetch from", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u);
}

TEST_F(App, PauseQueuesTheRemindersResumeEmptiesTheQueueAndNoSecretIsWrittenAnywhere) {
  // The three values are long and distinctive, so finding one in the byte search below means that
  // it came from the services file.
  const std::string sdkKey = "SDK-" + std::string(82, 'k');
  const std::string attributionKey = "ATTRIBUTIONKEY0123456789ABCDEFGH";
  const std::string unit = "0123456789abcdef";
  Write("services.json", R"({"adSdkKey":")" + sdkKey + R"(","attributionKey":")" + attributionKey +
                             R"(","adUnits":{"android":{"interstitial":")" + unit + R"(","banner":")" + unit + R"("}}})");
  // The first run goes to the background at 0.5 s and ends there; the second gets a resume at the
  // same moment.
  Write("away.jsonl", "{\"t\":0.5,\"pause\":true}\n");
  Write("back.jsonl", "{\"t\":0.5,\"pause\":false}\n");
  // Both runs share one store, so the second finds the reminders that the first left queued.
  const std::string common = "--headless --fps 30 --prefs " + P("p.db") + " --services " + P("services.json") +
                             " --analytics " + P("events.db") + " --analytics-json " + P("events.jsonl") + " ";
  // Opens the store after the game has exited and counts the rows. Without a result the count is
  // -1, which matches neither expected number.
  auto queued = [&] {
    engine::ServiceDatabase db(P("p.db"));
    return std::stoi(db.QueryOne("SELECT COUNT(*) FROM notifications").value_or("-1"));
  };
  Outcome r = Exec(common + "--seconds 1 --input " + P("away.jsonl") + " --log " + P("1.txt"));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(queued(), 2) << "the scene's two reminders";
  r = Exec(common + "--seconds 1 --input " + P("back.jsonl") + " --log " + P("2.txt"));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(queued(), 0);

  const std::string events = Slurp(dir / "events.jsonl");
  EXPECT_NE(events.find("\"name\":\"Connect\""), std::string::npos) << events;
  EXPECT_NE(events.find("StageStart001"), std::string::npos) << events;
  // Searches the raw bytes of everything the runs left in the folder: stores, logs, events and
  // stderr. The services file is skipped because it is where the values were put.
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename() == "services.json") continue;
    const std::string bytes = Slurp(entry.path());
    for (const std::string& secret : {sdkKey, attributionKey, unit})
      EXPECT_EQ(bytes.find(secret), std::string::npos) << entry.path() << " holds a secret";
  }
}

// The collect button's position comes from the scene (anchors 0.5, 0.22 of the 1080 x 1920 screen).
TEST_F(App, CollectingSavesTheGoldAndARestartPlaysTheNextStage) {
  std::string taps;
  // The playing taps end before 21 s, so the tap at 22 s is the only one aimed at the collect
  // button.
  for (int i = 0; 1.2 + 0.9 * i < 21.0; ++i) taps += "{\"t\":" + std::to_string(1.2 + 0.9 * i) + ",\"tap\":[540,1400]}\n";
  // The anchor 0.22 is measured from the bottom and taps from the top: 1920 - 0.22 * 1920 =
  // 1497.6, rounded to 1498, and 0.5 * 1080 = 540.
  taps += "{\"t\":22.0,\"tap\":[540,1498]}\n";
  Write("taps.jsonl", taps);
  // The run ends half a second after the tap, so the gold must reach the store without waiting for
  // the next stage.
  Outcome r = Exec("--headless --seconds 22.5 --seed 1 --input " + P("taps.jsonl") + " --prefs " + P("p.db"));
  ASSERT_EQ(r.code, 0) << r.err;
  // Same store and no taps: the stage and gold in this dump can only be what the first run saved.
  r = Exec("--headless --seconds 2 --seed 1 --prefs " + P("p.db") + " --dump " + P("again.json") + " --log " + P("again.txt"));
  ASSERT_EQ(r.code, 0) << r.err;
  int stage = -1, gold = -1;
  const nlohmann::json again = ReadJson("again.json");
  for (const auto& o : again["scene"]["objects"])
    for (const auto& c : o["components"])
      if (c["type"] == "GameManager") {
        stage = c["fields"]["Stage"].get<int>();
        gold = c["fields"]["Gold"].get<int>();
      }
  EXPECT_EQ(stage, 1) << "the restart plays the second stage";
  EXPECT_GT(gold, 0) << "with the stage's coins";
  std::ifstream in(dir / "again.txt");
  std::stringstream log;
  log << in.rdbuf();
  // The log names the stage counting from 1 in three digits, so index 1 appears as Stage002.
  EXPECT_NE(log.str().find("Stage002"), std::string::npos);
}

// The stage list as a tester opens it: the fifth button (second row, middle: the list's grid
// of 300 x 130 cells from 320 px below the top) plays the fifth stage.
TEST_F(App, TheStageListScenePlaysTheStageWhoseButtonIsTapped) {
  // Rows are 130 px high from 320 px, so the second spans 450 to 580 px and y = 539 falls inside
  // it; x = 540 is the middle of the screen.
  Write("taps.jsonl", "{\"t\":1.0,\"tap\":[540,539]}\n");
  // Scene 1 is the stage list; the check on build index 0 below shows that the tap led out of it.
  Outcome r = Exec("--headless --scene 1 --seconds 4 --input " + P("taps.jsonl") + " --prefs " + P("p.db") + " --dump " +
                   P("out.json"));
  ASSERT_EQ(r.code, 0) << r.err;
  const nlohmann::json out = ReadJson("out.json");
  EXPECT_EQ(out["scene"]["buildIndex"], 0) << "the game scene opened";
  int stage = -1;
  for (const auto& o : out["scene"]["objects"])
    for (const auto& c : o["components"])
      if (c["type"] == "GameManager") stage = c["fields"]["Stage"].get<int>();
  // Counted from 0, the fifth stage is 4; a missing manager would leave -1.
  EXPECT_EQ(stage, 4);
}

}  // namespace
