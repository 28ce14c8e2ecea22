#include "AppOptions.h"

#include <cstdlib>
#include <stdexcept>

namespace didozi {

const char* Usage() {
  return "usage: didozi [options]\n"
         "  --headless            run without a window or GL (tests, bots, benchmarks)\n"
         "  --seconds S           game time to run, then exit (windowed: run until closed)\n"
         "  --fps F               fixed frame time 1/F, run as fast as possible (default 60)\n"
         "  --seed N              random seed\n"
         "  --prefs FILE          the store file (default: the platform's preferences folder)\n"
         "  --pref KEY=VALUE      write one store entry before the run (repeatable); integers\n"
         "                        are stored as ints, decimals as floats, the rest as text\n"
         "  --input FILE          scripted input, one JSON object a line:\n"
         "                        {\"t\":1.5,\"down\":[540,1200]} {\"t\":1.6,\"up\":[540,1200]}\n"
         "                        {\"t\":2.0,\"tap\":[540,1200]} {\"t\":3.0,\"key\":\"UpArrow\"}\n"
         "  --record FILE         write every tap of the run (script and autoplayer) as --input lines\n"
         "  --autoplay            the game plays itself: starts, hops, and takes the result screen\n"
         "  --stage N             play stage N (1 is the first); stored as the player's progress\n"
         "  --log FILE            every log line with its frame number and game time\n"
         "  --dump FILE           the whole scene as JSON at the end of the run\n"
         "  --window WxH          window size (default 540x960)\n"
         "  --screenshot FILE     render, write a PNG of the last frame and exit (needs --seconds)\n"
         "  --content DIR         the content folder (default: the one beside the sources)\n"
         "  --remote-config SRC   remote values: a JSON file {\"Key\":\"value\"} or an http(s) URL\n"
         "  --analytics FILE      the analytics events table (default: analytics.db beside the store)\n"
         "  --analytics-json FILE the same events as JSON lines\n"
         "  --services FILE       account settings of the services (keys, ad units), JSON\n"
         "  --help                this text\n";
}

namespace {
double ToDouble(const std::string& opt, const std::string& v) {
  char* end = nullptr;
  double d = std::strtod(v.c_str(), &end);
  if (v.empty() || *end != '\0') throw std::invalid_argument(opt + " needs a number, not '" + v + "'");
  return d;
}
}  // namespace

AppOptions ParseOptions(int argc, char** argv) {
  AppOptions o;
  auto need = [&](int& i, const std::string& opt) -> std::string {
    if (i + 1 >= argc) throw std::invalid_argument(opt + " needs a value");
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--headless") o.headless = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--seconds") {
      double s = ToDouble(a, need(i, a));
      if (s < 0) throw std::invalid_argument("--seconds must not be negative");
      o.seconds = s;
    } else if (a == "--fps") {
      o.fps = ToDouble(a, need(i, a));
      if (!(o.fps >= 1 && o.fps <= 1000)) throw std::invalid_argument("--fps must be between 1 and 1000");
    } else if (a == "--seed") {
      std::string v = need(i, a);
      char* end = nullptr;
      unsigned long n = std::strtoul(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || v[0] == '-') throw std::invalid_argument("--seed needs a whole number");
      o.seed = static_cast<unsigned>(n);
    } else if (a == "--prefs") o.prefsFile = need(i, a);
    else if (a == "--pref") {
      std::string kv = need(i, a);
      auto eq = kv.find('=');
      if (eq == std::string::npos || eq == 0) throw std::invalid_argument("--pref needs KEY=VALUE");
      o.prefs.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
    } else if (a == "--input") o.inputFile = need(i, a);
    else if (a == "--record") o.recordFile = need(i, a);
    else if (a == "--autoplay") o.autoplay = true;
    else if (a == "--stage") {
      std::string v = need(i, a);
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || n < 1 || n > 100000) throw std::invalid_argument("--stage needs a stage number from 1");
      o.stage = static_cast<int>(n);
    } else if (a == "--log") o.logFile = need(i, a);
    else if (a == "--dump") o.dumpFile = need(i, a);
    else if (a == "--screenshot") o.screenshotFile = need(i, a);
    else if (a == "--content") o.contentDir = need(i, a);
    else if (a == "--remote-config") o.remoteConfig = need(i, a);
    else if (a == "--analytics") o.analyticsFile = need(i, a);
    else if (a == "--analytics-json") o.analyticsJsonFile = need(i, a);
    else if (a == "--services") o.servicesFile = need(i, a);
    else if (a == "--window") {
      std::string v = need(i, a);
      auto x = v.find('x');
      if (x == std::string::npos) throw std::invalid_argument("--window needs WxH");
      o.windowWidth = static_cast<int>(ToDouble(a, v.substr(0, x)));
      o.windowHeight = static_cast<int>(ToDouble(a, v.substr(x + 1)));
      if (o.windowWidth < 64 || o.windowHeight < 64 || o.windowWidth > 8192 || o.windowHeight > 8192)
        throw std::invalid_argument("--window size out of range");
    } else if (!a.empty() && a[0] != '-' && o.command.empty()) {
      o.command = a;
      for (++i; i < argc; ++i) o.commandArgs.push_back(argv[i]);
    } else {
      throw std::invalid_argument("unknown option '" + a + "'");
    }
  }
  if (!o.screenshotFile.empty() && !o.seconds) throw std::invalid_argument("--screenshot needs --seconds");
  return o;
}

}  // namespace didozi
