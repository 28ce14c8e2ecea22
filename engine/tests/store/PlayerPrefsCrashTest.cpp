// A writer killed at a random point must leave a store that opens and holds every value it had
// committed, with no batch half-written.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "engine/store/PlayerPrefs.h"
#include "engine/tests/store/StoreFixture.h"

namespace engine::test {
namespace {

constexpr int kBatchEvery = 3;
constexpr int kBatchKeys = 6;  // a save of six values, like the game's own

enum Step : int { KeyCommitted = 0, LastCommitted = 1, BatchCommitted = 2 };
struct Report {
  int step;
  int value;
};

std::string Key(int i) { return "key " + std::to_string(i); }
std::string BatchKey(int k) { return "batch " + std::to_string(k); }

// Runs in the child: a long stream of commits, each reported once it has returned.
[[noreturn]] void WriteUntilKilled(const std::string& path, int reports) {
  auto report = [reports](Step step, int value) {
    Report r{step, value};
    if (::write(reports, &r, sizeof r) != sizeof r) ::_exit(3);
  };
  if (!PlayerPrefs::Open(path)) ::_exit(2);
  for (int i = 0; i < 10'000'000; ++i) {
    PlayerPrefs::SetInt(Key(i), i);
    report(KeyCommitted, i);
    PlayerPrefs::SetInt("last", i);
    report(LastCommitted, i);
    if (i % kBatchEvery == 0) {
      {
        PlayerPrefs::Batch batch;
        for (int k = 0; k < kBatchKeys; ++k) PlayerPrefs::SetInt(BatchKey(k), i);
      }
      report(BatchCommitted, i);
    }
  }
  ::_exit(0);
}

struct ChildGuard {
  pid_t pid = -1;
  ~ChildGuard() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
};

bool ReadReport(int fd, Report& r) {
  char* into = reinterpret_cast<char*>(&r);
  size_t got = 0;
  while (got < sizeof r) {
    ssize_t n = ::read(fd, into + got, sizeof r - got);
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

using PlayerPrefsCrash = StoreFixture;

// The seed of each round is printed with any failure; DIDOZI_CRASH_SEED replays one.
unsigned BaseSeed() {
  const char* text = std::getenv("DIDOZI_CRASH_SEED");
  return text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : 20261223u;
}

TEST_F(PlayerPrefsCrash, AKilledWriterLosesNothingItCommittedAndTearsNoBatch) {
  for (int round = 0; round < 8; ++round) {
    const unsigned seed = BaseSeed() + static_cast<unsigned>(round);
    std::mt19937 random(seed);
    // The kill comes after a number of reported commits (so the writer has surely written, however
    // loaded the machine), then after a short random delay, so that it falls anywhere in the
    // writer's stream, inside a batch too, not always just after a report.
    const int killAfter = std::uniform_int_distribution<int>(30, 600)(random);
    const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3'000)(random));
    SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed) + ": kill after " +
                 std::to_string(killAfter) + " reports and " + std::to_string(delay.count()) + " us");
    std::string path = File("crash" + std::to_string(round) + ".db");

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ChildGuard child;
    child.pid = ::fork();
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
      ::close(fds[0]);
      WriteUntilKilled(path, fds[1]);
    }
    ::close(fds[1]);
    // Room for every report until the kill, so the writer never waits on the pipe.
    ::fcntl(fds[0], F_SETPIPE_SZ, 1 << 20);

    int maxKey = -1, maxLast = -1, maxBatch = -1, received = 0;
    auto note = [&](const Report& r) {
      int& max = r.step == KeyCommitted ? maxKey : r.step == LastCommitted ? maxLast : maxBatch;
      max = std::max(max, r.value);
      ++received;
    };
    Report r{};
    while (received < killAfter && ReadReport(fds[0], r)) note(r);
    ASSERT_EQ(received, killAfter) << "the writer stopped before the kill";
    // Never vacuous: commits, the last write and a whole batch were reported before the kill.
    ASSERT_GE(maxKey, 0);
    ASSERT_GE(maxLast, 0);
    ASSERT_GE(maxBatch, 0);
    std::this_thread::sleep_for(delay);
    ASSERT_EQ(::kill(child.pid, SIGKILL), 0);
    while (ReadReport(fds[0], r)) note(r);
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
    child.pid = -1;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself after " << received << " reports";

    log_->Clear();
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(log_->Lines().size(), 0u);  // opened as it was, not moved aside
    for (int i = 0; i <= maxKey; ++i) ASSERT_EQ(PlayerPrefs::GetInt(Key(i), -1), i) << Key(i);

    int last = PlayerPrefs::GetInt("last", -1);
    EXPECT_GE(last, maxLast);
    // Commits land in order: the key written just before "last" is there, none two ahead is.
    if (last >= 0) {
      EXPECT_EQ(PlayerPrefs::GetInt(Key(last), -1), last);
    }
    EXPECT_FALSE(PlayerPrefs::HasKey(Key(last + 2)));

    int batch = PlayerPrefs::GetInt(BatchKey(0), -1);
    for (int k = 1; k < kBatchKeys; ++k) EXPECT_EQ(PlayerPrefs::GetInt(BatchKey(k), -1), batch) << k;
    EXPECT_GE(batch, maxBatch);
    EXPECT_LE(batch, last);
    if (batch >= 0) {
      EXPECT_EQ(batch % kBatchEvery, 0);
    }

    PlayerPrefs::SetInt("after", 1);  // and it takes writes again
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
    PlayerPrefs::Close();
  }
}

}  // namespace
}  // namespace engine::test
