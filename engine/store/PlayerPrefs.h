#pragma once
// The player's persistent key-value store: a flat map from text keys to an int, a float or a
// text, kept in one SQLite file.
//
// Durability: every Set/Delete outside a Batch is its own transaction, committed before the call
// returns (WAL journal, synchronous=FULL, so a committed write survives a crash or a power cut).
// A crash at any point leaves the store as of its last commit, never half-written.
//
// Until Open() is called the store is an empty in-memory database, so tests and tools that
// never open a file work the same way; Close() returns to a fresh in-memory store.
//
// Nothing throws out of this API. A file that cannot be opened as a database is moved aside to
// "<path>.broken-<unix seconds>" (its -wal/-shm files with it) and the game starts from an empty
// store; if it cannot be moved, the store runs in memory. Any later SQLite error is logged once
// for the failing call, which then returns the default or does nothing.
//
// A get of a key stored as another type returns the default, like a get of a missing key.
// Main thread use is expected; every call takes one lock, so other threads are safe too.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
 public:
  PlayerPrefs() = delete;

  // Opens (creating if needed) the store file at `path`; the current store is closed first.
  // Returns false when the store had to fall back to memory.
  static bool Open(const std::string& path);
  // Commits any open batch, closes the file and returns to an empty in-memory store.
  static void Close();
  // The file in use, or empty while the store is in memory.
  static std::string Path();

  static bool HasKey(std::string_view key);

  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);

  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes are already durable when committed, so this only folds the write-ahead log back
  // into the main file. Inside a batch it does nothing: the batch commits at its end.
  static void Save();

  // How many transactions have been committed since the process started (a batch is one): lets
  // a caller check that a save it means to be atomic really is a single commit.
  static std::uint64_t CommitCount();

  // Groups writes into one transaction: all of them reach the file together, or none do.
  //
  //   { PlayerPrefs::Batch batch; PlayerPrefs::SetInt("Stage", 3); PlayerPrefs::SetInt("Gold", 9); }
  //
  // - Reads inside the batch see its writes.
  // - A batch whose scope ends normally commits (the outermost one) or folds its writes into
  //   the enclosing batch (a nested one).
  // - A batch whose scope ends by an exception rolls back its own writes, and only those: an
  //   enclosing batch that catches the exception keeps what it wrote before and after.
  // - Close() or Open() while a batch is open commits what it holds so far; the batch then ends
  //   without effect.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    long connection_ = -1;  // which connection the batch began on; -1 when it never began
    int depth_ = 0;         // its nesting level on that connection, from 1
    int exceptions_ = 0;    // uncaught exceptions when it began, to tell how its scope ends
  };
};

}  // namespace engine
