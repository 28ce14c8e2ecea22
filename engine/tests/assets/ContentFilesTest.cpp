// The file layer under the content: whole files or a clear failure, nothing read from outside
// the content folder, and the folder found from where the executable is.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/testing/TempContent.h"

namespace {
namespace fs = std::filesystem;
using engine::Files;

class ContentFiles : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::AddSink(log); }
  void TearDown() override { engine::Log::RemoveSink(log); }
  std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
  engine::testing::TempContent content{"files"};
};

TEST_F(ContentFiles, ReadGivesTheWholeFileOrSaysWhyNot) {
  std::string big(300000, 'x');  // more than one read chunk
  big[123456] = 'y';
  content.Write("data/big.bin", big);
  std::string bytes, error;
  ASSERT_TRUE(Files::Read(content.Path("data/big.bin"), bytes, error)) << error;
  EXPECT_EQ(bytes, big);

  struct Case {
    std::string path;
    const char* why;
  } cases[] = {
      {content.Path("data/none.json"), "cannot be read (No such file"},
      {content.Path("data"), "is a folder, not a file"},
      {"/dev/null", "is not a plain file"},
  };
  for (const auto& c : cases) {
    bytes = "left over";
    EXPECT_FALSE(Files::Read(c.path, bytes, error)) << c.path;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.path << ": " << error;
    EXPECT_TRUE(bytes.empty()) << c.path;
  }
  // Files that report no size (the kernel's) are still read to their end.
  ASSERT_TRUE(Files::Read("/proc/self/status", bytes, error)) << error;
  EXPECT_NE(bytes.find("Name:"), std::string::npos);
}

TEST_F(ContentFiles, PathsThatLeaveTheRootAreRefused) {
  struct Case {
    const char* relative;
    const char* joined;  // null: refused
  } cases[] = {
      {"fonts/DejaVuSans.ttf", "R/fonts/DejaVuSans.ttf"},
      {"data/../scenes/Game.scene.json", "R/scenes/Game.scene.json"},
      {"./data//a.json", "R/data/a.json"},
      {"../../etc/passwd", nullptr},
      {"data/../../x", nullptr},
      {"/etc/passwd", nullptr},
      {"..", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    auto joined = Files::Join("R", c.relative);
    if (c.joined) {
      ASSERT_TRUE(joined) << c.relative;
      EXPECT_EQ(*joined, c.joined);
    } else {
      EXPECT_FALSE(joined) << c.relative << " -> " << joined.value_or("");
    }
  }
  // On Android the root is the APK's assets: the empty root, relative paths.
  EXPECT_EQ(Files::Join("", "a/b.json").value_or(""), "a/b.json");
  EXPECT_FALSE(Files::Join("", "../b.json"));
}

TEST_F(ContentFiles, TheContentReaderRefusesEscapesAndMissingFilesWithOneLine) {
  content.Write("data/a.json", "{}");
  std::string bytes;
  EXPECT_TRUE(engine::Assets::ReadContent("data/a.json", bytes));
  EXPECT_EQ(bytes, "{}");
  EXPECT_TRUE(log->Lines().empty());

  EXPECT_FALSE(engine::Assets::ReadContent("../../etc/passwd", bytes));
  EXPECT_TRUE(bytes.empty() || bytes == "{}");  // nothing of the outside file
  ASSERT_EQ(log->Lines().size(), 1u);
  EXPECT_TRUE(log->Contains("'../../etc/passwd' is outside the content folder; refused"));

  log->Clear();
  EXPECT_FALSE(engine::Assets::ReadContent("data/none.json", bytes));
  ASSERT_EQ(log->Lines().size(), 1u);
  EXPECT_TRUE(log->Contains("data/none.json: cannot be read"));

  std::string error;
  log->Clear();
  EXPECT_FALSE(engine::Assets::ReadContent("data/../../x", bytes, &error));
  EXPECT_TRUE(log->Lines().empty());
  EXPECT_NE(error.find("refused"), std::string::npos);
}

TEST_F(ContentFiles, ARootWithAFileListIsReadFromItAndTheListStaysInside) {
  // An APK's assets cannot be listed: its build writes the list, and keys come from it.
  content.Write("templates/Coin.template.json", R"({"name": "Coin"})");
  content.Write("templates/Hidden.template.json", R"({"name": "Hidden"})");
  content.Write(Files::kIndexFile, "templates/Coin.template.json\r\n../outside/Evil.template.json\n\n/etc/passwd\n");
  EXPECT_EQ(Files::List(content.dir().string()), std::vector<std::string>{"templates/Coin.template.json"});
  EXPECT_TRUE(engine::Assets::Exists("Coin"));
  EXPECT_FALSE(engine::Assets::Exists("Hidden"));  // the list, not the folder, says what is there
  EXPECT_FALSE(engine::Assets::Exists("Evil"));
  EXPECT_FALSE(engine::Assets::Exists("files"));

  fs::remove(content.dir() / Files::kIndexFile);
  EXPECT_EQ(Files::List(content.dir().string()),
            (std::vector<std::string>{"templates/Coin.template.json", "templates/Hidden.template.json"}));
}

TEST_F(ContentFiles, TheContentRootIsFoundFromTheExecutableNotTheWorkingFolder) {
  const fs::path before = fs::current_path();
  fs::current_path(content.dir());  // no content/ here
  const std::string root = Files::FindContentRoot();
  fs::current_path(before);
  // The test executable sits in the build folder, inside the source tree.
  EXPECT_TRUE(fs::exists(fs::path(root) / "scenes" / "Game.scene.json")) << root;
  EXPECT_TRUE(fs::path(root).is_absolute()) << root;
  EXPECT_EQ(fs::canonical(root), fs::canonical(fs::path(DIDOZI_SOURCE_DIR) / "content"));
}

}  // namespace
