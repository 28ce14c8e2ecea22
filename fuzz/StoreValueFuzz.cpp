// The store's value reader: rows as another program (or a damaged write) could leave them,
// with any kind tag and any SQLite value, read back through every getter.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"

namespace {
std::string gPath;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsole(false);
  // Memory-backed when the machine has it: each run writes a fresh file.
  const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  // The process id keeps fuzzers running side by side off each other's file.
  gPath = std::string(dir) + "/didozi-fuzz-store-" + std::to_string(::getpid()) + ".db";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using engine::PlayerPrefs;
  FuzzedDataProvider in(data, size);
  // The previous run leaves the store open, so it is closed before its files are removed.
  PlayerPrefs::Close();
  // The write-ahead log and shared-memory files go too, or SQLite could apply stale state to the
  // new database.
  for (const char* suffix : {"", "-wal", "-shm"}) ::unlink((gPath + suffix).c_str());

  sqlite3* db = nullptr;
  sqlite3_open(gPath.c_str(), &db);
  // The transaction opened here spans the inserts and ends at the COMMIT below; one commit without
  // syncing keeps runs fast.
  sqlite3_exec(db,
               "PRAGMA synchronous=OFF; BEGIN;"
               "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  // A repeated key replaces its earlier row, so the last one wins even though keys lists it twice.
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
  std::vector<std::string> keys;
  while (in.remaining_bytes() > 0 && keys.size() < 16) {
    keys.push_back(in.ConsumeRandomLengthString(16));
    // The explicit length keeps embedded zero bytes, and SQLITE_TRANSIENT makes SQLite copy the
    // text before the vector can move it.
    sqlite3_bind_text(insert, 1, keys.back().data(), static_cast<int>(keys.back().size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 2, in.ConsumeIntegralInRange<int>(-1, 3));
    switch (in.ConsumeIntegralInRange<int>(0, 4)) {
      case 0: sqlite3_bind_int64(insert, 3, in.ConsumeIntegral<int64_t>()); break;
      case 1: sqlite3_bind_double(insert, 3, in.ConsumeFloatingPoint<double>()); break;
      case 2: {
        std::string text = in.ConsumeRandomLengthString(32);
        sqlite3_bind_text(insert, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
      }
      case 3: {
        std::string blob = in.ConsumeRandomLengthString(32);
        sqlite3_bind_blob(insert, 3, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        break;
      }
      default: sqlite3_bind_null(insert, 3); break;
    }
    // The result is ignored: a row SQLite rejects is left out, and its key is still read back
    // below.
    sqlite3_step(insert);
    // A statement must be reset before its parameters can be bound again.
    sqlite3_reset(insert);
  }
  // Finalizing comes first because sqlite3_close refuses while a statement is outstanding.
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);

  if (!PlayerPrefs::Open(gPath, PlayerPrefs::OnDamage::Refuse)) return 0;
  for (const std::string& key : keys) {
    const auto type = PlayerPrefs::TypeOf(key);
    if (type != PlayerPrefs::Type::None && !PlayerPrefs::HasKey(key)) __builtin_trap();
    // A value of the asked type comes back whatever the default; any other reads as the default.
    const bool isInt = PlayerPrefs::GetInt(key, 1) == PlayerPrefs::GetInt(key, 2);
    // Two defaults reveal whether a value was found: a stored 5 gives 5 and 5, a missing one gives
    // 1 and 2.
    if (isInt != (type == PlayerPrefs::Type::Int)) __builtin_trap();
    const float a = PlayerPrefs::GetFloat(key, 1.0f), b = PlayerPrefs::GetFloat(key, 2.0f);
    // NaN never equals itself, so a stored NaN needs its own test.
    const bool isFloat = a == b || (std::isnan(a) && std::isnan(b));
    // Checked one way only: agreement under another type does not trap, unlike the integer and
    // string checks.
    if (type == PlayerPrefs::Type::Float && !isFloat) __builtin_trap();
    if ((type == PlayerPrefs::Type::String) != (PlayerPrefs::GetString(key, "a") == PlayerPrefs::GetString(key, "b")))
      __builtin_trap();
  }
  return 0;
}
