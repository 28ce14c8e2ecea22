// A played run with SDL's disk audio driver: the mixer's output lands in a file, which must
// carry the music and the effects.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

TEST(AppAudio, APlayedRunWritesSoundThroughTheDiskDriver) {
  const fs::path dir = fs::temp_directory_path() / ("didozi-audio-run-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    std::ofstream taps(dir / "taps.jsonl");
    for (double t = 1.3; t < 3.0; t += 0.5) taps << "{\"t\":" << t << ",\"tap\":[540,1400]}\n";
  }
  const fs::path raw = dir / "out.raw";
  const std::string cmd = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw.string() + " " + DIDOZI_APP +
                          " --headless --seconds 3 --prefs " + (dir / "p.db").string() + " --input " +
                          (dir / "taps.jsonl").string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  // 16-bit signed stereo, as the mixer opens the device.
  std::ifstream in(raw, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(bytes.size(), 4096u) << "the device was never opened or never fed";
  int peak = 0;
  std::size_t loud = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const int s = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    peak = std::max(peak, std::abs(s));
    loud += std::abs(s) > 200 ? 1 : 0;
  }
  EXPECT_GT(peak, 2000) << "silence";
  EXPECT_GT(loud, bytes.size() / 2 / 20) << "more than a click";
  fs::remove_all(dir);
}

}  // namespace
