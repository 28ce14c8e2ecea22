// Shapes for content: lathes, tori, extruded outlines, facets, and the shape assets made of them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/render/Mesh.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempContent.h"

namespace {

using namespace engine;

// Every triangle faces the way its corners' normals point (the renderer's front), and every
// normal points away from `inside`, the solid's centre line at that height.
void ExpectClosedOutward(const Mesh& m, Vector3 (*inside)(Vector3)) {
  const auto& v = m.vertices();
  const auto& n = m.normals();
  const auto& t = m.triangles();
  ASSERT_FALSE(t.empty());
  int wrong = 0, inward = 0;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
    if (face.sqrMagnitude() < 1e-12f) continue;
    if (Vector3::Dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) < 0) ++wrong;
  }
  for (std::size_t i = 0; i < v.size(); ++i)
    if (Vector3::Dot(n[i], v[i] - inside(v[i])) < -1e-4f) ++inward;
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(inward, 0);
}

TEST(MeshShapes, LatheTorusAndExtrudeAreWoundOutwardAndFacetsKeepTheirFaces) {
  Mesh lathe;
  // A doubled point makes the rim a sharp edge: its two copies keep their own normals.
  Mesh::BuildLathe(lathe, {{0, -0.2f}, {0.4f, 0}, {0.4f, 0}, {0, 0.2f}}, 12);
  ExpectClosedOutward(lathe, [](Vector3 p) { return Vector3(0, p.y, 0); });
  EXPECT_NEAR(lathe.bounds().size().x, 0.8f, 1e-4f);

  Mesh torus;
  Mesh::BuildTorus(torus, 0.3f, 0.1f, 16, 8);
  ExpectClosedOutward(torus, [](Vector3 p) { return Vector3(p.x, 0, p.z).normalized() * 0.3f; });

  Mesh star;
  std::vector<Vector2> outline;
  for (int i = 0; i < 10; ++i) {
    float a = 3.14159265f * i / 5, r = i % 2 ? 0.2f : 0.5f;
    // Clockwise on purpose: the builder must not care which way the outline runs.
    outline.emplace_back(std::cos(-a) * r, std::sin(-a) * r);
  }
  Mesh::BuildExtrude(star, outline, 0.2f);
  // Seen whole from the origin: every face's plane has the origin behind it.
  ExpectClosedOutward(star, [](Vector3) { return Vector3::zero; });

  const std::size_t triangles = lathe.triangles().size();
  lathe.MakeFacets();
  EXPECT_EQ(lathe.vertices().size(), lathe.triangles().size()) << "each triangle its own corners";
  EXPECT_LE(lathe.triangles().size(), triangles);
  ExpectClosedOutward(lathe, [](Vector3) { return Vector3::zero; });
}

TEST(MeshShapes, AShapeAssetMergesItsColouredPartsAndKeepsACoarseTwin) {
  engine::testing::Harness h;
  engine::testing::TempContent content("mesh-shapes");
  content.Write("data/Candy.mesh.json", R"({"parts":[
    {"kind":"lathe","profile":[[0,-0.1],[0.4,0],[0,0.1]],"segments":20,"color":"#FF0000"},
    {"kind":"sphere","color":"#00FF00","position":[0,0.3,0],"scale":0.2,"facets":true}]})");
  content.Write("data/Broken.mesh.json", R"({"parts":[{"kind":"cone"}]})");
  Mesh* candy = Mesh::Find("Candy");
  ASSERT_NE(candy, nullptr);
  ASSERT_EQ(candy->colors().size(), candy->vertices().size());
  EXPECT_EQ(candy->colors().front(), Color(1, 0, 0, 1));
  EXPECT_EQ(candy->colors().back(), Color(0, 1, 0, 1));
  EXPECT_NEAR(candy->bounds().max().y, 0.4f, 1e-3f) << "the sphere placed and scaled";
  ASSERT_NE(candy->lowerDetail(), nullptr);
  EXPECT_LT(candy->lowerDetail()->triangles().size(), candy->triangles().size() / 2);

  EXPECT_EQ(Mesh::Find("Broken"), nullptr);
  EXPECT_TRUE(h.log().Contains("unknown part kind \"cone\""));
}

}  // namespace
