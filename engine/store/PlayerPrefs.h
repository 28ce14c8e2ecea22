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
// Nothing throws out of this API. A file that is not a sound store of ours (not a database,
// damaged pages, cut short, a folder or a pipe, a database of another program or a prefs table
// of another shape) is never written to: Open either refuses it, leaving it exactly as it was,
// or (the player's own store) moves it aside whole to "<path>.broken-<unix seconds>" (its
// -wal/-shm files with it), says where in the log, and starts from an empty store; if it cannot
// be moved, the store runs in memory. Any later SQLite error is logged once for the failing
// call, which then returns the default or does nothing.
//
// Another process holding the write lock: a write waits a moment for it, then keeps its value
// in memory (one log line). Reads see such values at once; later writes join them without
// waiting; the next Save(), outermost Batch or Close() writes them all in one commit. Nothing
// is lost while the game runs; Close() reports (and logs) changes it still could not write.
//
// A get of a key stored as another type returns the default, like a get of a missing key.
// Main thread use is expected; every call takes one lock, so other threads are safe too.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
 public:
  PlayerPrefs() = delete;

  // What Open does with a file that is not a sound store of ours.
  enum class OnDamage {
    MoveAside,  // the player's store: keep the file aside whole and start empty
    Refuse,     // a file named by hand (a QA run): leave it untouched and fail
  };

  // Opens (creating if needed) the store file at `path`; the current store is closed first.
  // Returns false when the store runs in memory instead (the file refused, or unusable);
  // `problem` then gets the reason.
  static bool Open(const std::string& path, OnDamage onDamage = OnDamage::MoveAside, std::string* problem = nullptr);
  // Commits any open batch, writes what waits in memory, closes the file and returns to an
  // empty in-memory store. False when changes waiting in memory could not be written.
  static bool Close();
  // Changes waiting in memory for the lock.
  static std::size_t PendingChanges();
  // The file in use, or empty while the store is in memory.
  static std::string Path();

  static bool HasKey(std::string_view key);
  // What a key holds, for readers that tell a value of the wrong type from a missing one.
  enum class Type { None, Int, Float, String };
  static Type TypeOf(std::string_view key);

  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);

  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes what waits in memory for the lock, if any. Writes are already durable when
  // committed, so otherwise this only folds the write-ahead log back into the main file.
  // Inside a batch it does nothing: the batch commits at its end.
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
    struct Undo;
    std::unique_ptr<Undo> undo_;  // set when the batch could not take the lock
    long connection_ = -1;  // which connection the batch began on; -1 when it never began
    int depth_ = 0;         // its nesting level on that connection, from 1
    int exceptions_ = 0;    // uncaught exceptions when it began, to tell how its scope ends
  };
};

}  // namespace engine
