#include "engine/core/Files.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace engine {
namespace fs = std::filesystem;

bool Files::Read(const std::string& path, std::string& bytes, std::string& error) {
  bytes.clear();
#ifdef __ANDROID__
  // A relative path is an APK asset, which only RWops can see.
  const bool plainFile = !path.empty() && path.front() == '/';
#else
  const bool plainFile = true;
#endif
  if (plainFile) {
    // On POSIX systems opening a folder for reading can succeed and opening a pipe can block, so
    // the kind of file is checked before SDL opens it.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
      error = std::string("cannot be read (") + std::strerror(errno) + ")";
      return false;
    }
    if (S_ISDIR(st.st_mode)) {
      error = "is a folder, not a file";
      return false;
    }
    if (!S_ISREG(st.st_mode)) {
      error = "is not a plain file";
      return false;
    }
  }
  std::unique_ptr<SDL_RWops, int (*)(SDL_RWops*)> rw(SDL_RWFromFile(path.c_str(), "rb"), &SDL_RWclose);
  if (!rw) {
    error = std::string("cannot be read (") + SDL_GetError() + ")";
    return false;
  }
  // The size is only a hint (compressed assets and /proc report none); the read goes to the end.
  const Sint64 size = SDL_RWsize(rw.get());
  if (size > 0) bytes.reserve(static_cast<std::size_t>(size));
  char chunk[1 << 16];
  // Reads of up to 65536 bytes go on until one returns 0, so a reported size of 0 or -1 does not
  // cut the content short.
  for (std::size_t n; (n = SDL_RWread(rw.get(), chunk, 1, sizeof chunk)) > 0;) bytes.append(chunk, n);
  // Fewer bytes than reported is a failure and empties the buffer, so part of a file is not taken
  // for the whole; more bytes, as from a growing file, are accepted.
  if (size > 0 && bytes.size() < static_cast<std::size_t>(size)) {
    error = "is truncated (" + std::to_string(bytes.size()) + " of " + std::to_string(size) + " bytes read)";
    bytes.clear();
    return false;
  }
  return true;
}

std::optional<std::string> Files::Join(const std::string& root, std::string_view relative) {
  const fs::path p(relative);
  if (relative.empty() || p.has_root_path()) return std::nullopt;
  // Normalising first folds inner steps: "a/../b" becomes "b" and passes, while "a/../../b"
  // becomes "../b" and is refused.
  const fs::path normal = p.lexically_normal();
  if (normal.empty() || *normal.begin() == "..") return std::nullopt;
  if (root.empty()) return normal.generic_string();
  return (fs::path(root) / normal).generic_string();
}

std::vector<std::string> Files::List(const std::string& root) {
  std::vector<std::string> out;
  std::string index, error;
  // Once the index can be read the folder is not walked, so a file the index leaves out is absent
  // from the result.
  if (Read(root.empty() ? std::string(kIndexFile) : root + "/" + kIndexFile, index, error)) {
    std::size_t at = 0;
    while (at < index.size()) {
      std::size_t end = index.find('\n', at);
      if (end == std::string::npos) end = index.size();
      std::string line = index.substr(at, end - at);
      at = end + 1;
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
      // The list is content too: a line that points outside the root is not a file of it.
      if (auto joined = Join("", line)) out.push_back(*joined);
    }
  } else {
    // The error_code overloads report failures without throwing: a missing folder gives an empty
    // list, and a failed step ends the walk with what was found so far.
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->is_regular_file(ec)) out.push_back(it->path().lexically_relative(root).generic_string());
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::string Files::ExecutableFolder() {
  char* base = SDL_GetBasePath();
  std::string dir = base ? base : "";
  SDL_free(base);
  return dir;
}

std::string Files::FindContentRoot() {
  if (const char* env = std::getenv("DIDOZI_CONTENT"); env && *env) return env;
#ifdef __ANDROID__
  return "";
#else
  // How far above the executable a developer build may sit in its source tree
  // (build/<preset>/app/didozi, build/<preset>/tests/...); an APK has no such tree.
  constexpr int kLevelsAboveExecutable = 4;
  const std::string exe = ExecutableFolder();
  if (!exe.empty()) {
    std::error_code ec;
    fs::path dir = fs::path(exe).lexically_normal();
    if (dir.has_filename() == false) dir = dir.parent_path();
    for (int level = 0; level <= kLevelsAboveExecutable; ++level) {
      if (fs::is_directory(dir / "content", ec)) return (dir / "content").string();
      if (dir == dir.parent_path()) break;
      dir = dir.parent_path();
    }
  }
  return "content";
#endif
}

}  // namespace engine
