#pragma once
// A content folder of its own for one test: made under the temporary directory (unique per
// process, so parallel test runs never share it), made the content root with the asset
// registry emptied, and on destruction removed with the previous root and an empty registry
// restored. Files written through it are seen by the next asset look-up.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::testing {

class TempContent {
 public:
  explicit TempContent(std::string_view tag);
  ~TempContent();
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  std::string Path(const std::string& relative) const { return (dir_ / relative).string(); }
  // Writes a file (making its folders) and indexes the content root again.
  std::filesystem::path Write(const std::string& relative, std::string_view bytes);

 private:
  std::filesystem::path dir_;
  std::string previousRoot_;
};

}  // namespace engine::testing
