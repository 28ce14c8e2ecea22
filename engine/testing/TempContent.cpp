/*
 * Swaps the static content root for a fresh folder and puts the old one back at the end, so two
 * live instances must be destroyed in reverse order.
 */
#include "engine/testing/TempContent.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

#include "engine/assets/Assets.h"

namespace engine::testing {
namespace fs = std::filesystem;

TempContent::TempContent(std::string_view tag) {
  static std::atomic<int> counter{0};
  dir_ = fs::temp_directory_path() /
         ("didozi-" + std::string(tag) + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  previousRoot_ = Assets::ContentRoot();
  Assets::SetContentRoot(dir_.string());
  Assets::Clear();
}

TempContent::~TempContent() {
  Assets::Clear();
  Assets::SetContentRoot(previousRoot_);
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

fs::path TempContent::Write(const std::string& relative, std::string_view bytes) {
  fs::path path = dir_ / relative;
  fs::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the bytes are on file before the
  // root is indexed again.
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Assets::SetContentRoot(dir_.string());  // index the new file
  return path;
}

}  // namespace engine::testing
