#pragma once
// A fresh temporary folder per test for store files, and the log captured while it runs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"

namespace engine::test {

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/didozi-store-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    log_ = std::make_shared<CaptureSink>();
    Log::AddSink(log_);
    PlayerPrefs::Close();
  }

  void TearDown() override {
    PlayerPrefs::Close();
    Log::RemoveSink(log_);
    std::error_code ignored;
    // Tests may take permissions away; give them back so the folder can go.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ignored);
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir_, ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ignored);
    }
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string File(const std::string& name = "prefs.db") const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
  std::shared_ptr<CaptureSink> log_;
};

}  // namespace engine::test
