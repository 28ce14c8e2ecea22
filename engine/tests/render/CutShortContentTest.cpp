// Content files cut short (a copy stopped half way, a download that broke off) are refused
// with a line that says so, and never read past their end.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TempContent.h"

namespace {
namespace fs = std::filesystem;

// Reads a shipped file whole, as raw bytes. A failed read marks the test as failed but does not
// stop it, so the callers check the size of what they got before they cut it.
std::string Shipped(const std::string& relative) {
  std::string bytes, error;
  EXPECT_TRUE(engine::Files::Read(engine::Assets::ShippedContentRoot() + "/" + relative, bytes, error)) << error;
  return bytes;
}

// The sink catches log lines from just before each test body until just after it. Every test gets
// a fresh fixture, so its counts start from nothing.
class CutShort : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::AddSink(log); }
  void TearDown() override { engine::Log::RemoveSink(log); }
  std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
};

TEST_F(CutShort, AFontCutShortIsRefusedBeforeItsTablesAreRead) {
  const std::string font = Shipped("fonts/DejaVuSans.ttf");
  ASSERT_GT(font.size(), 100000u);
  // The cuts run from an empty file to one that lacks only its last byte. The size check above
  // also keeps size() - 1 from wrapping round on an empty string.
  for (std::size_t keep : {std::size_t{0}, std::size_t{11}, std::size_t{200}, font.size() / 2, font.size() - 1}) {
    engine::testing::TempContent content{"font"};
    content.Write("fonts/DejaVuSans.ttf", font.substr(0, keep));
    // One sink serves the whole loop. Without this the second cut would count two refusals instead
    // of one.
    log->Clear();
    engine::Texture2D atlas(256, 256, engine::TextureFormat::Alpha8, false);
    int x = 0, y = 0, row = 0;
    engine::Font f(engine::FontStyle::Normal, atlas, x, y, row);
    EXPECT_FALSE(f.loaded()) << keep;
    EXPECT_EQ(log->Count("font data cannot be read (not a font, or cut short)"), 1u) << keep;
  }
  // The uncut bytes, written under the same name, must load. That shows the refusals came from the
  // cut and not from the temporary folder.
  engine::testing::TempContent whole{"font"};
  whole.Write("fonts/DejaVuSans.ttf", font);
  engine::Texture2D atlas(2048, 1024, engine::TextureFormat::Alpha8, false);
  int x = 0, y = 0, row = 0;
  EXPECT_TRUE(engine::Font(engine::FontStyle::Normal, atlas, x, y, row).loaded());
}

TEST_F(CutShort, AnImageCutShortFailsWithOneLine) {
  engine::testing::TempContent content{"image"};
  std::string png;
  for (auto& e : fs::recursive_directory_iterator(engine::Assets::ShippedContentRoot()))
    if (e.path().extension() == ".png") {
      png = Shipped(fs::relative(e.path(), engine::Assets::ShippedContentRoot()).string());
      break;
    }
  // This also stops the test when no PNG was found, as the string is then still empty.
  ASSERT_GT(png.size(), 100u);
  const auto path = content.Write("art/cut.png", png.substr(0, png.size() / 2)).string();
  engine::Texture2D tex;
  EXPECT_FALSE(tex.LoadImageFile(path));
  EXPECT_EQ(log->Lines().size(), 1u);
  EXPECT_TRUE(log->Contains("cannot decode image")) << (log->Texts().empty() ? "" : log->Texts()[0]);
  log->Clear();
  EXPECT_FALSE(tex.LoadImageFile(content.Path("art/none.png")));
  EXPECT_TRUE(log->Contains("cannot read image")) ;
}

}  // namespace
