#include "AppOptions.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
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
         "  --input FILE          scripted input, one JSON object a line, t in seconds since the\n"
         "                        start, positions in top-left pixels of a 1080x1920 screen:\n"
         "                        {\"t\":1.5,\"down\":[540,1200]} {\"t\":1.6,\"up\":[540,1200]}\n"
         "                        {\"t\":2.0,\"tap\":[540,1200]} {\"t\":3.0,\"key\":\"UpArrow\"}\n"
         "                        {\"t\":5,\"pause\":true} {\"t\":9,\"pause\":false}: the app sent to\n"
         "                        the background and back (reminders queued, then cancelled)\n"
         "  --record FILE         write every press and release of the run (finger, script,\n"
         "                        autoplayer) as --input lines: the same seed and stage replay it\n"
         "  --autoplay [MODEL]    the game plays itself: starts, hops, and takes the result screen;\n"
         "                        MODEL is the player: steady (the default), casual, frantic, slow\n"
         "  --stage N             play stage N (1 is the first); stored as the player's progress\n"
         "  --log FILE            every log line with its frame number and game time\n"
         "  --verbose             the informational lines on the console too (by default it\n"
         "                        shows warnings and errors only; --log keeps every line)\n"
         "  --dump FILE           the whole scene as JSON at the end of the run\n"
         "  --window WxH          window size (default 540x960)\n"
         "  --screenshot FILE     render, write a PNG of the last frame and exit (needs --seconds)\n"
         "  --scene N             start in build scene N: 0 the game, 1 the stage list, 2 the rope list\n"
         "  --content DIR         the content folder (default: content/ beside the game, or\n"
         "                        in a folder above it, as in a build inside the sources)\n"
         "  --remote-config SRC   remote values: a JSON file {\"Key\":\"value\"} or an http(s) URL\n"
         "  --analytics FILE      the analytics events table (default: analytics.db beside the store)\n"
         "  --analytics-json FILE the same events as JSON lines\n"
         "  --services FILE       account settings of the services (keys, ad units), JSON\n"
         "  --help                this text\n";
}

const char* Version() { return DIDOZI_VERSION; }

namespace {
// A finite number; "nan", "inf" and values no double holds are refused here, so no option
// turns into a run of unexpected length.
double ToDouble(const std::string& opt, const std::string& v) {
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success; a leftover ERANGE would
  // refuse a good number.
  errno = 0;
  double d = std::strtod(v.c_str(), &end);
  // An empty text leaves end at the terminator and would pass as 0, hence its own test. "5s" stops
  // at the s, and "1e999" sets ERANGE.
  if (v.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(d))
    throw std::invalid_argument(opt + " needs a number, not '" + v + "'");
  return d;
}

double InRange(const std::string& opt, const std::string& v, double lowest, double highest) {
  double d = ToDouble(opt, v);
  if (d < lowest || d > highest)
    throw std::invalid_argument(opt + " must be from " + std::to_string(static_cast<long long>(lowest)) + " to " +
                                std::to_string(static_cast<long long>(highest)) + ", not '" + v + "'");
  return d;
}

// One sign may lead, but a digit must follow: "-7" passes, "-" does not. Size is not checked here.
bool IsWholeNumber(const std::string& v) {
  std::size_t i = (!v.empty() && (v[0] == '-' || v[0] == '+')) ? 1 : 0;
  if (i == v.size()) return false;
  for (; i < v.size(); ++i)
    if (v[i] < '0' || v[i] > '9') return false;
  return true;
}

// Asking for a point or an exponent first keeps "nan" and "inf", which strtod accepts, as texts.
// Overflow is left to ParsePref.
bool IsDecimal(const std::string& v) {
  if (v.find_first_of(".eE") == std::string::npos) return false;
  char* end = nullptr;
  std::strtod(v.c_str(), &end);
  return !v.empty() && *end == '\0';
}
}  // namespace

PrefEntry ParsePref(const std::string& kv) {
  // The first '=' splits the entry, so "name=a=b" gives the key name and the text a=b. "k=" is an
  // empty text; "=5" is refused.
  auto eq = kv.find('=');
  if (eq == std::string::npos || eq == 0) throw std::invalid_argument("--pref needs KEY=VALUE");
  PrefEntry e{kv.substr(0, eq), std::string()};
  const std::string v = kv.substr(eq + 1);
  auto refuse = [&](const std::string& why) { throw std::invalid_argument("--pref " + kv + ": " + why); };
  // A value that looks like an int but does not fit is an error, not a fall to the next kind:
  // 3000000000 is refused rather than stored as a float or a text.
  if (IsWholeNumber(v)) {
    int n = 0;
    // from_chars reads a minus but not a plus, so the plus is stepped over.
    const char* first = v.data() + (v[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(first, v.data() + v.size(), n);
    if (ec != std::errc() || end != v.data() + v.size()) refuse("an int holds -2147483648 to 2147483647");
    e.value = n;
  } else if (IsDecimal(v)) {
    errno = 0;
    const double d = std::strtod(v.c_str(), nullptr);
    // Must come before the cast, as converting a double outside float's range is undefined. "1e40"
    // is a valid double but stops here.
    if (errno == ERANGE || !std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
      refuse("a float holds at most 3.4e38 in size");
    const float f = static_cast<float>(d);
    // "1e-50" is nonzero as a double and 0 as a float; a written "0.0" is zero in both and passes.
    if (f == 0.0f && d != 0.0) refuse("too small for a float (it would be stored as 0)");
    e.value = f;
  } else {
    e.value = v;
  }
  return e;
}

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
      // Ten million seconds (four months of game time) keeps the frame count in range.
      o.seconds = InRange(a, need(i, a), 0, 1e7);
    } else if (a == "--fps") {
      o.fps = InRange(a, need(i, a), 1, 1000);
    } else if (a == "--seed") {
      std::string v = need(i, a);
      unsigned n = 0;
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      if (v.empty() || ec != std::errc() || end != v.data() + v.size())
        throw std::invalid_argument("--seed needs a whole number from 0 to 4294967295, not '" + v + "'");
      o.seed = n;
    } else if (a == "--prefs") o.prefsFile = need(i, a);
    else if (a == "--pref") {
      o.prefs.push_back(ParsePref(need(i, a)));
    } else if (a == "--input") o.inputFile = need(i, a);
    else if (a == "--record") o.recordFile = need(i, a);
    else if (a == "--autoplay") {
      o.autoplay = true;
      // The model is optional: a name that follows is one, and it must be a known one.
      if (i + 1 < argc && argv[i + 1][0] != '-') {
        const std::string name = argv[++i];
        const std::optional<PlayerModel> model = PlayerModelNamed(name);
        if (!model) throw std::invalid_argument("--autoplay: no player model '" + name + "' (steady, casual, frantic, slow)");
        o.autoplayModel = *model;
      }
    }
    else if (a == "--stage") {
      std::string v = need(i, a);
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || n < 1 || n > 100000) throw std::invalid_argument("--stage needs a stage number from 1");
      o.stage = static_cast<int>(n);
    } else if (a == "--log") o.logFile = need(i, a);
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--dump") o.dumpFile = need(i, a);
    else if (a == "--screenshot") o.screenshotFile = need(i, a);
    else if (a == "--content") o.contentDir = need(i, a);
    else if (a == "--scene") {
      const std::string v = need(i, a);
      if (v != "0" && v != "1" && v != "2") throw std::invalid_argument("--scene needs 0, 1 or 2, not '" + v + "'");
      o.scene = v[0] - '0';
    }
    else if (a == "--remote-config") o.remoteConfig = need(i, a);
    else if (a == "--analytics") o.analyticsFile = need(i, a);
    else if (a == "--analytics-json") o.analyticsJsonFile = need(i, a);
    else if (a == "--services") o.servicesFile = need(i, a);
    else if (a == "--window") {
      std::string v = need(i, a);
      auto x = v.find('x');
      if (x == std::string::npos) throw std::invalid_argument("--window needs WxH");
      o.windowWidth = static_cast<int>(InRange(a, v.substr(0, x), 64, 8192));
      o.windowHeight = static_cast<int>(InRange(a, v.substr(x + 1), 64, 8192));
    } else if (!a.empty() && a[0] != '-' && o.command.empty()) {
      o.command = a;
      for (++i; i < argc; ++i) o.commandArgs.push_back(argv[i]);
    } else {
      throw std::invalid_argument("unknown option '" + a + "'");
    }
  }
  if (!o.screenshotFile.empty() && !o.seconds) throw std::invalid_argument("--screenshot needs --seconds");
  // A headless run renders nothing, so it would have nothing to write.
  if (!o.screenshotFile.empty() && o.headless) throw std::invalid_argument("--screenshot needs a window, not --headless");
  return o;
}

}  // namespace didozi
