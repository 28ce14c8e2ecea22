#include "engine/store/StoreFile.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace engine::StoreFile {

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string NotAPlainFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return Exists(path) ? "a link to nothing" : "";  // else: created on open
    return std::strerror(errno);
  }
  if (S_ISDIR(st.st_mode)) return "a folder, not a file";
  // A pipe would block the open, a device would grow journal files beside it.
  if (!S_ISREG(st.st_mode)) return "not a plain file";
  return {};
}

Sidecars::Sidecars(const std::string& path) : path_(path) {
  for (int i = 0; i < 3; ++i) had_[i] = Exists(path_ + kSuffix[i]);
}

void Sidecars::RemoveNew() const {
  for (int i = 0; i < 3; ++i)
    if (!had_[i]) std::remove((path_ + kSuffix[i]).c_str());
}

std::string Problem(const std::string& path, std::initializer_list<std::string_view> tables) {
  if (std::string why = NotAPlainFile(path); !why.empty()) return why;
  if (!Exists(path)) return {};
  Sidecars sidecars(path);
  sqlite3* db = nullptr;
  std::string why;
  auto text = [&](const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* t = sqlite3_column_text(stmt, 0);
        if (!out.empty()) out += ",";
        out += t ? reinterpret_cast<const char*>(t) : "";
      }
    }
    if (rc != SQLITE_DONE && why.empty()) why = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
  };
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    why = db ? sqlite3_errmsg(db) : "out of memory";
  } else {
    std::string check, names;
    // Reads every page: damage is found now, not halfway through a stage.
    if (text("PRAGMA quick_check", check) && check != "ok") why = "integrity check: " + check;
    if (why.empty() && text("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", names)) {
      std::string start = names + ",";
      for (std::size_t at = 0, next; why.empty() && !names.empty() && (next = start.find(',', at)) != std::string::npos;
           at = next + 1) {
        const std::string name = start.substr(at, next - at);
        bool known = false;
        for (std::string_view t : tables) known = known || name == t;
        if (!known) why = "a database of some other program (tables " + names + ")";
      }
    }
  }
  sqlite3_close(db);
  sidecars.RemoveNew();
  return why;
}

std::string MoveAside(const std::string& path, std::string& why) {
  std::string target = path + ".broken-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  for (int n = 2; Exists(target) || Exists(target + "-wal"); ++n) {
    target = path + ".broken-" + std::to_string(static_cast<long long>(std::time(nullptr))) +
             "-" + std::to_string(n);
  }
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    why = std::strerror(errno);
    return {};
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    std::string from = path + suffix;
    if (!Exists(from)) continue;
    // The log holds the file's latest commits: it stays with the file (SQLite would delete it
    // beside the new, empty one).
    if (std::rename(from.c_str(), (target + suffix).c_str()) != 0) {
      why = std::string("moved the file but not its ") + suffix + " file: " + std::strerror(errno);
      return {};
    }
  }
  return target;
}

}  // namespace engine::StoreFile
