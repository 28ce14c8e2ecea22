#pragma once
// Command line of the game executable.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace didozi {

struct AppOptions {
  bool headless = false;
  std::optional<double> seconds;     // game time to run; windowed runs until closed without it
  double fps = 60.0;                 // fixed frame time 1/fps for headless and screenshot runs
  std::optional<unsigned> seed;
  std::string prefsFile;             // empty: the platform's preferences folder
  std::vector<std::pair<std::string, std::string>> prefs;
  std::string inputFile;
  std::string recordFile;            // every tap of the run, in the --input format
  bool autoplay = false;
  std::optional<int> stage;          // 1-based stage to play, written to the store first
  std::string logFile;
  std::string dumpFile;
  std::string screenshotFile;
  int windowWidth = 540, windowHeight = 960;
  std::string contentDir;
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

}  // namespace didozi
