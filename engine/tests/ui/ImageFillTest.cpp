#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/RenderPipeline.h"
#include "engine/testing/Harness.h"
#include "engine/tests/ui/UiBuilder.h"

namespace {

using namespace engine;
namespace et = engine::testing;

// Sums half the absolute cross product of each triangle, so winding does not matter. For (0,0),
// (4,0), (4,2) that is |4*2 - 4*0| * 0.5 = 4. Overlapping triangles count twice.
double Area(const QuadBatch& b) {
  double a = 0;
  for (std::size_t i = 0; i + 2 < b.indices.size(); i += 3) {
    const Vector3& p = b.vertices[b.indices[i]].position;
    const Vector3& q = b.vertices[b.indices[i + 1]].position;
    const Vector3& r = b.vertices[b.indices[i + 2]].position;
    a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5;
  }
  return a;
}

// Area of the drawn geometry that lies in one quadrant of the image (sampled on a grid).
double CoverageIn(const QuadBatch& b, float x0, float y0, float x1, float y1) {
  auto inside = [&](float x, float y) {
    for (std::size_t i = 0; i + 2 < b.indices.size(); i += 3) {
      const Vector3& p = b.vertices[b.indices[i]].position;
      const Vector3& q = b.vertices[b.indices[i + 1]].position;
      const Vector3& r = b.vertices[b.indices[i + 2]].position;
      float d1 = (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
      float d2 = (r.x - q.x) * (y - q.y) - (r.y - q.y) * (x - q.x);
      float d3 = (p.x - r.x) * (y - r.y) - (p.y - r.y) * (x - r.x);
      // A point is outside when the edge tests disagree in sign. Both windings work, and a point
      // on an edge (zero) counts as inside.
      bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
      if (!(neg && pos)) return true;
    }
    return false;
  };
  int in = 0, n = 0;
  // Samples the centres of 4x4 cells: a side of 200 gives 2, 6, ... 198, so 50 per axis and 2500
  // points in a quarter.
  for (float y = y0 + 2; y < y1; y += 4)
    for (float x = x0 + 2; x < x1; x += 4, ++n) in += inside(x, y);
  return n ? static_cast<double>(in) / n : 0.0;
}

struct FillCase {
  float amount;
  Image::Origin360 origin;
  bool clockwise;
  double share;
};

// A 400x200 image, so that a fill which only worked on squares would show.
TEST(ImageFill, RadialFillCoversItsShareOfTheRectangle) {
  // The 0.125 row is the one that separates share from angle. Half of a 200x100 quarter is 10000
  // of 80000, or 0.125, while a true 45-degree sweep would cover 15000, or 0.1875.
  const FillCase cases[] = {
      {0.0f, Image::Origin360::Top, true, 0.0},   {0.25f, Image::Origin360::Top, true, 0.25},
      {0.5f, Image::Origin360::Top, true, 0.5},   {1.0f, Image::Origin360::Top, true, 1.0},
      {0.5f, Image::Origin360::Left, false, 0.5}, {0.75f, Image::Origin360::Bottom, true, 0.75},
      {0.125f, Image::Origin360::Right, true, 0.125},
  };
  et::Harness h;
  h.NewScene();
  Canvas& canvas = et::MakeCanvas();
  Image& img = et::MakeImage(canvas, "Dial", {400, 200}, {0, 0}, "Circle");
  img.SetType(Image::Type::Filled);
  img.SetFillMethod(Image::FillMethod::Radial360);
  for (const FillCase& c : cases) {
    img.SetFillAmount(c.amount);
    img.SetFillOrigin(static_cast<int>(c.origin));
    img.SetFillClockwise(c.clockwise);
    QuadBatch batch;
    img.Populate(batch);
    EXPECT_NEAR(Area(batch) / (400.0 * 200.0), c.share, 1e-4)
        << "fill " << c.amount << " origin " << static_cast<int>(c.origin);
  }
}

TEST(ImageFill, RadialFillFromTheTopTurnsClockwiseIntoTheTopRightQuarter) {
  et::Harness h;
  h.NewScene();
  Canvas& canvas = et::MakeCanvas();
  Image& img = et::MakeImage(canvas, "Dial", {400, 400});
  // The fill method and direction are not set here, so the test also relies on the defaults being
  // radial and clockwise.
  img.SetType(Image::Type::Filled);
  img.SetFillOrigin(static_cast<int>(Image::Origin360::Top));
  img.SetFillAmount(0.25f);
  QuadBatch batch;
  img.Populate(batch);
  // Screen centre (540, 960); the image spans 340..740 x 760..1160.
  EXPECT_GT(CoverageIn(batch, 540, 960, 740, 1160), 0.97);  // top right
  EXPECT_LT(CoverageIn(batch, 340, 960, 540, 1160), 0.03);  // top left
  EXPECT_LT(CoverageIn(batch, 540, 760, 740, 960), 0.03);   // bottom right
  img.SetFillClockwise(false);
  // Removes the clockwise triangles so they are not measured with the new ones.
  batch.Clear();
  img.Populate(batch);
  EXPECT_GT(CoverageIn(batch, 340, 960, 540, 1160), 0.97);
}

TEST(ImageFill, HorizontalAndVerticalFillsCutFromTheirOrigin) {
  et::Harness h;
  h.NewScene();
  Canvas& canvas = et::MakeCanvas();
  Image& bar = et::MakeImage(canvas, "Bar", {400, 100});
  bar.SetType(Image::Type::Filled);
  bar.SetFillMethod(Image::FillMethod::Horizontal);
  bar.SetFillAmount(0.3f);
  QuadBatch batch;
  bar.Populate(batch);
  ASSERT_EQ(batch.vertices.size(), 4u);
  float maxX = -1e9f, minX = 1e9f;
  // The bar is 400 wide around x = 540, so it starts at 340, and a fill of 0.3 ends 120 further
  // on.
  for (auto& v : batch.vertices) maxX = std::max(maxX, v.position.x), minX = std::min(minX, v.position.x);
  EXPECT_NEAR(minX, 340, 1e-3);
  EXPECT_NEAR(maxX, 340 + 120, 1e-3);
  // The texture is cut with the rectangle, not squeezed into it.
  float maxU = 0;
  for (auto& v : batch.vertices) maxU = std::max(maxU, v.uv.x);
  Rect uv = SpriteAtlas::Builtin().Get("White")->uvRect();
  // The sprite is a part of an atlas, so the expected edge is 0.3 of its own range, counted from
  // uv.x.
  EXPECT_NEAR(maxU, uv.x + uv.width * 0.3f, 1e-4);
}

TEST(ImageFill, SlicedImagesKeepTheirCornersAtAnySize) {
  et::Harness h;
  h.NewScene();
  Canvas& canvas = et::MakeCanvas();
  Image& panel = et::MakeImage(canvas, "Panel", {900, 300}, {0, 0}, "RoundedRect");
  panel.SetType(Image::Type::Sliced);
  QuadBatch batch;
  panel.Populate(batch);
  // Three by three pieces with four vertices each, none shared. The area check below then shows
  // they neither overlap nor leave gaps.
  EXPECT_EQ(batch.vertices.size(), 9u * 4u);
  EXPECT_NEAR(Area(batch), 900.0 * 300.0, 1e-2);
  // The bottom-left corner piece is the sprite's border wide (44 px), not stretched.
  const Vector3& a = batch.vertices[0].position;
  // Vertices 0 and 2 are opposite corners of a quad, so their difference is the piece's width and
  // height.
  const Vector3& c = batch.vertices[2].position;
  EXPECT_NEAR(c.x - a.x, 44.0f, 1e-3);
  EXPECT_NEAR(c.y - a.y, 44.0f, 1e-3);
}

// A faded-out image changes no pixel under source-alpha blending: the UI's batch leaves it out
// (a full-screen fader at alpha 0 would otherwise cost a full-screen pass), other batches keep it.
TEST(ImageFill, FullyTransparentImagesAreLeftOutWhereTheBatchAsks) {
  et::Harness h;
  h.NewScene();
  Canvas& canvas = et::MakeCanvas();
  Image& simple = et::MakeImage(canvas, "Fader", {1080, 1920}, {0, 0}, "White");
  Image& sliced = et::MakeImage(canvas, "Panel", {900, 300}, {0, 0}, "RoundedRect");
  sliced.SetType(Image::Type::Sliced);
  Image& filled = et::MakeImage(canvas, "Dial", {400, 400}, {0, 0}, "Circle");
  filled.SetType(Image::Type::Filled);
  filled.SetFillAmount(0.6f);
  for (Image* img : {&simple, &sliced, &filled}) {
    SCOPED_TRACE(img->gameObject().name());
    QuadBatch kept, dropping;
    dropping.dropTransparent = true;
    img->SetColor(Color(1, 1, 1, 0));
    img->Populate(kept);
    img->Populate(dropping);
    EXPECT_FALSE(kept.empty());
    EXPECT_TRUE(dropping.empty());
    EXPECT_TRUE(dropping.commands.empty());
    // The faintest visible alpha is still drawn.
    img->SetColor(Color(1, 1, 1, 1.0f / 255.0f));
    dropping.Clear();
    img->Populate(dropping);
    EXPECT_EQ(dropping.indices.size(), kept.indices.size());
    EXPECT_TRUE(dropping.dropTransparent);  // kept across Clear()
  }
}

}  // namespace
