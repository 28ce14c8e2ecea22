#pragma once
// What the store and the services' own database files share: looking at a file before it is
// opened, undoing what a look made beside it, and moving a damaged file aside whole.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::StoreFile {

bool Exists(const std::string& path);

// Nothing at `path` yet, or a plain file: empty. Anything else (a folder, a pipe, a device, a
// dangling link) gives the reason; it is never opened.
std::string NotAPlainFile(const std::string& path);

// Why the file at `path` is no database of ours, or empty when it is (or nothing is there):
// it must be a sound SQLite database whose tables are all among `tables`. Only reads: it is
// left exactly as it was, no journal beside it.
std::string Problem(const std::string& path, std::initializer_list<std::string_view> tables);

// Moves `path` aside whole, its -wal and -shm files with it, to "<path>.broken-<unix seconds>";
// the new path, or empty with `why`.
std::string MoveAside(const std::string& path, std::string& why);

// The -wal, -shm and -journal files that opening a file makes beside it (even a look at a
// file whose header says "write-ahead log" makes them): those an open made go again when the
// file is refused, so it is left exactly as it was.
class Sidecars {
 public:
  explicit Sidecars(const std::string& path);
  void RemoveNew() const;

 private:
  static constexpr const char* kSuffix[3] = {"-wal", "-shm", "-journal"};
  std::string path_;
  bool had_[3] = {};
};

}  // namespace engine::StoreFile
