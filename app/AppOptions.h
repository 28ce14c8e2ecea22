#pragma once
// Command line of the game executable.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "PlayerModel.h"

namespace didozi {

// One --pref KEY=VALUE, its value already typed: an int, a float or a text.
struct PrefEntry {
  std::string key;
  std::variant<int, float, std::string> value;
};

// Reads "KEY=VALUE": a whole number is an int (it must fit one), a decimal ("1.5", "2e3") a
// float (it must fit one, and not round to zero), anything else a text. Throws
// std::invalid_argument naming the entry otherwise.
PrefEntry ParsePref(const std::string& keyValue);

struct AppOptions {
  bool headless = false;
  std::optional<double> seconds;     // game time to run; windowed runs until closed without it
  double fps = 60.0;                 // fixed frame time 1/fps for headless and screenshot runs
  std::optional<unsigned> seed;
  std::string prefsFile;             // empty: the platform's preferences folder
  std::vector<PrefEntry> prefs;     // all checked before any is written
  std::string inputFile;
  std::string recordFile;            // every tap of the run, in the --input format
  bool autoplay = false;
  PlayerModel autoplayModel = PlayerModel::Steady;  // --autoplay MODEL
  std::optional<int> stage;          // 1-based stage to play, written to the store first
  std::string logFile;
  bool verbose = false;              // every line on the console, not only warnings and errors
  std::string dumpFile;
  std::string screenshotFile;
  int windowWidth = 540, windowHeight = 960;
  std::string contentDir;
  int scene = 0;                     // build index of the first scene
  std::string remoteConfig;          // a JSON file or an http(s) URL of remote values
  std::string analyticsFile;         // the events table; empty: analytics.db beside the store
  std::string analyticsJsonFile;     // the same events as JSON lines; empty: none
  std::string servicesFile;          // account settings of the services; empty: environment only
  std::string command;               // subcommand, empty for a plain run
  std::vector<std::string> commandArgs;
  bool help = false;
};

// Throws std::invalid_argument with a message for a wrong option.
AppOptions ParseOptions(int argc, char** argv);
const char* Usage();
// The game's version, "1.0.0".
const char* Version();

}  // namespace didozi
