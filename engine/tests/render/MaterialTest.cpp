/*
 * Checks which material a renderer ends up with, what blending state a material carries, and the
 * sizes of renderers and built-in meshes. The renderer tests put an object in a harness scene and
 * compare materials by address, which tells a renderer's own copy from the shared original even
 * when their colours match. The asset test follows a JSON file through the field reader to the
 * loaded material. No test steps a frame or opens a window, so all results come from the objects'
 * state alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempContent.h"

namespace {

using namespace engine;
namespace et = engine::testing;

// The material is handed over as the shared one, so two cubes given the same pointer start with
// one material between them. It may be null, as in the bounds test, which needs only the mesh.
MeshRenderer& Cube(et::Harness& h, Material* m) {
  GameObject& go = h.Create("Cube");
  auto& r = go.AddComponent<MeshRenderer>();
  r.SetMesh(Mesh::Builtin("Cube"));
  r.SetSharedMaterial(m);
  return r;
}

TEST(Material, TheRenderersOwnMaterialChangesOnlyThatRenderer) {
  et::Harness h;
  h.NewScene();
  Material shared("Lit");
  shared.SetColor(Color::white);
  MeshRenderer& a = Cube(h, &shared);
  MeshRenderer& b = Cube(h, &shared);
  // The first call to material() gives the renderer its own copy and puts it in place of the
  // shared one. Later calls return that same copy, so from here on sharedMaterial() also points to
  // it.
  Material& own = a.material();
  EXPECT_NE(&own, &shared);
  EXPECT_EQ(&a.material(), &own);  // made once
  EXPECT_EQ(a.sharedMaterial(), &own);
  own.SetColor("_BaseColor", Color(1, 0, 0, 0.5f));
  EXPECT_EQ(shared.color(), Color::white);
  EXPECT_EQ(b.sharedMaterial()->color(), Color::white);
  // Fades drive the own copy's main colour through the colour target.
  ColorTarget& target = b;
  // Setting a colour through the base class makes the copy too, without a call to material()
  // first. Otherwise a fade on one renderer would tint all that share the material.
  target.SetColor(Color(0, 0, 1, 0.25f));
  EXPECT_TRUE(b.HasOwnMaterial());
  EXPECT_EQ(b.material().color(), Color(0, 0, 1, 0.25f));
  EXPECT_EQ(shared.color(), Color::white);

  // Handing a renderer another material and back keeps the copy alive for whoever kept it.
  Material grey("Lit");
  // The reference `own` is read after this swap, so the renderer must not destroy its copy when
  // another material takes its place.
  a.SetMaterial(&grey);
  EXPECT_EQ(a.sharedMaterial(), &grey);
  EXPECT_EQ(own.color(), Color(1, 0, 0, 0.5f));
  // Given its former copy back, the renderer must know it as its own. Copying it again would leave
  // `own` pointing at a material that is no longer drawn.
  a.SetMaterial(&own);
  EXPECT_EQ(&a.material(), &own);
}

TEST(Material, MainColourAndTextureAnswerToBothNamesOfTheLitShader) {
  // "Standard" is an alias here: the material ends up with the shader named "Lit".
  Material m("Standard");
  EXPECT_EQ(m.shader().name(), "Lit");
  // Written under one name and read under the other, so both must lead to a single stored value.
  // Two separate values would let the main colour depend on which name was set last.
  m.SetColor("_Color", Color(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(m.GetColor("_BaseColor"), Color(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(m.color(), Color(0.5f, 0.5f, 0.5f));
  EXPECT_TRUE(m.HasProperty("_Color"));
  EXPECT_TRUE(m.HasProperty("_BaseMap"));
  EXPECT_TRUE(m.HasProperty("_MainTex"));
  EXPECT_FALSE(m.HasProperty("_NoSuchThing"));
  Texture2D tex(2, 2);
  m.SetTexture("_BaseMap", &tex);
  EXPECT_EQ(m.mainTexture(), &tex);
  EXPECT_EQ(m.GetTexture("_MainTex"), &tex);
  m.SetTextureOffset("_BaseMap", {0.25f, 0});
  EXPECT_EQ(m.mainTextureOffset(), Vector2(0.25f, 0));
  // The sprite shader's main colour is "_Color".
  Material sprite("Sprites/Default");
  EXPECT_EQ(sprite.shader().mainColorProperty(), "_Color");
  EXPECT_TRUE(sprite.blends());
}

TEST(Material, SwitchingToFadeTheUsualWaySetsBlendingDepthAndQueue) {
  Material m("Lit");
  EXPECT_FALSE(m.blends());
  EXPECT_TRUE(m.zWrite());
  EXPECT_EQ(m.renderQueue(), 2000);
  EXPECT_FALSE(m.isTransparent());
  // The steps a fade helper takes on the renderer's own material.
  m.SetFloat("_Mode", 2);
  // The blend factors are plain integers here. The checks below show that 5 reads back as SrcAlpha
  // and 10 as OneMinusSrcAlpha, the usual pair for alpha blending.
  m.SetInt("_SrcBlend", 5);
  m.SetInt("_DstBlend", 10);
  m.SetInt("_ZWrite", 0);
  m.DisableKeyword("_ALPHATEST_ON");
  m.EnableKeyword("_ALPHABLEND_ON");
  m.DisableKeyword("_ALPHAPREMULTIPLY_ON");
  m.SetRenderQueue(3000);
  EXPECT_EQ(m.renderMode(), RenderMode::Fade);
  EXPECT_EQ(m.srcBlend(), BlendMode::SrcAlpha);
  EXPECT_EQ(m.dstBlend(), BlendMode::OneMinusSrcAlpha);
  EXPECT_TRUE(m.blends());
  EXPECT_FALSE(m.zWrite());
  EXPECT_TRUE(m.isTransparent());
  EXPECT_TRUE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
  // And the short way gives the same.
  Material n("Lit");
  n.SetRenderMode(RenderMode::Fade);
  EXPECT_EQ(n.srcBlend(), m.srcBlend());
  EXPECT_EQ(n.dstBlend(), m.dstBlend());
  EXPECT_EQ(n.renderQueue(), 3000);
  // Going back to opaque must undo the fade fully: blending goes off and the queue drops from 3000
  // to 2000.
  n.SetRenderMode(RenderMode::Opaque);
  EXPECT_FALSE(n.blends());
  EXPECT_EQ(n.renderQueue(), 2000);
}

TEST(Material, PropertyBlocksOverrideWithoutCopying) {
  et::Harness h;
  h.NewScene();
  Material shared("Lit");
  MeshRenderer& r = Cube(h, &shared);
  MaterialPropertyBlock block;
  // A renderer with no block set hands back an empty one, so callers can get, change and set a
  // block without asking first whether there is one.
  r.GetPropertyBlock(block);
  EXPECT_TRUE(block.isEmpty());
  block.SetColor("_Color", Color(1, 0, 0, 0.5f));
  r.SetPropertyBlock(block);
  // The override lives beside the material. The renderer still points to the shared one and has
  // made no copy, unlike after a call to material().
  EXPECT_FALSE(r.HasOwnMaterial());
  MaterialPropertyBlock read;
  r.GetPropertyBlock(read);
  EXPECT_EQ(read.GetColor("_Color"), Color(1, 0, 0, 0.5f));
  EXPECT_EQ(r.sharedMaterial(), &shared);
}

TEST(Material, MaterialAssetsAndMeshesLoadByKeyFromSceneData) {
  et::TempContent content("material");
  content.Write("data/GlassPanel.asset.json", R"({
    "type": "Material", "shader": "Universal Render Pipeline/Lit",
    "colors": {"_BaseColor": "#FF000080", "_EmissionColor": {"r": 0.1, "g": 0.1, "b": 0, "a": 1}},
    "floats": {"_Smoothness": 0.8}, "mode": 2, "keywords": ["_EMISSION"]
  })");
  et::Harness h;
  h.NewScene();
  GameObject& go = h.Create("Panel");
  // The cast is unchecked, so the name must be that of the type cast to. A null result stays null
  // through it and is caught by the next check.
  auto* r = static_cast<MeshRenderer*>(go.AddComponent("MeshRenderer"));
  ASSERT_NE(r, nullptr);
  ReadContext ctx;
  // The JSON names the mesh and material by key. OnFieldsChanged() follows the read, as the
  // renderer's fields were written directly and not through its setters.
  r->descriptor().ReadFields(nlohmann::json{{"mesh", "Quad"}, {"material", "GlassPanel"}}, *r, ctx);
  r->OnFieldsChanged();
  EXPECT_EQ(r->mesh(), Mesh::Builtin("Quad"));
  Material* m = r->sharedMaterial();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->name(), "GlassPanel");
  // The last two hex digits are the alpha: 0x80 is 128, so 128 / 255, about 0.502. The file sets
  // "_Smoothness", yet the value is read back as "_Glossiness".
  EXPECT_EQ(m->color(), Color(1, 0, 0, 128 / 255.0f));
  EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.8f);
  EXPECT_EQ(m->renderMode(), RenderMode::Fade);
  EXPECT_TRUE(m->blends());
  EXPECT_EQ(m->renderQueue(), 3000);
  // The same through a mesh filter.
  auto& f = h.Create("Ball").AddComponent<MeshFilter>();
  f.descriptor().ReadFields(nlohmann::json{{"mesh", "Sphere"}}, f, ctx);
  EXPECT_EQ(f.sharedMesh(), Mesh::Builtin("Sphere"));
}

TEST(Renderer, BoundsAreTheWorldBoxOfTheMeshUnderItsTransform) {
  et::Harness h;
  h.NewScene();
  MeshRenderer& r = Cube(h, nullptr);
  r.transform().SetPosition({1, 2, 3});
  r.transform().SetLocalScale({2, 4, 1});
  Bounds b = r.bounds();
  EXPECT_EQ(b.center, Vector3(1, 2, 3));
  EXPECT_EQ(b.size(), Vector3(2, 4, 1));
  // A quarter turn about Y swaps the X and Z extents, so (2, 4, 1) becomes (1, 4, 2). The height
  // stays 4 around a centre at y = 2, which puts the bottom at 0.
  r.transform().SetEulerAngles({0, 90, 0});
  b = r.bounds();
  EXPECT_EQ(b.size(), Vector3(1, 4, 2));
  EXPECT_NEAR(b.min().y, 0, 1e-5);
  // A parent's scale counts too.
  GameObject& parent = h.Create("Parent");
  parent.transform().SetLocalScale({3, 3, 3});
  // With false the local scale is kept, so the parent's 3 multiplies the height of 4 to give 12.
  // Keeping the world size instead would leave it at 4.
  r.transform().SetParent(parent.transform(), false);
  r.transform().SetLocalPosition({0, 0, 0});
  EXPECT_NEAR(r.bounds().size().y, 12, 1e-4);

  // Sprites: their pixels over pixels per unit, around their pivot.
  auto& s = h.Create("Sprite").AddComponent<SpriteRenderer>();
  s.SetSprite(Sprite::Find("Circle"));
  EXPECT_NEAR(s.bounds().size().x, 1.28f, 1e-4);
  EXPECT_EQ(s.GetColor(), Color::white);
}

TEST(Mesh, BuiltInMeshesHaveTheUsualSizesAndFaceOutwards) {
  struct Case {
    const char* key;
    Vector3 size;
  };
  const Case cases[] = {{"Cube", {1, 1, 1}},     {"Sphere", {1, 1, 1}}, {"Cylinder", {1, 2, 1}},
                        {"Capsule", {1, 2, 1}}, {"Plane", {10, 0, 10}}, {"Quad", {1, 1, 0}}};
  for (const Case& c : cases) {
    Mesh* m = Mesh::Builtin(c.key);
    ASSERT_NE(m, nullptr) << c.key;
    EXPECT_EQ(m->bounds().size(), c.size) << c.key;
    EXPECT_EQ(m->normals().size(), m->vertices().size()) << c.key;
    EXPECT_EQ(m->uv().size(), m->vertices().size()) << c.key;
    // Clockwise seen from outside: the face normal by the winding points away from the centre
    // (or along the vertex normals for the flat ones).
    const auto& v = m->vertices();
    const auto& t = m->triangles();
    int inward = 0;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
      Vector3 n = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      // A triangle with no area has no facing, and its tiny cross product could point either way
      // by rounding, so it is left out.
      if (n.sqrMagnitude() < 1e-12f) continue;
      Vector3 out = m->normals()[t[i]] + m->normals()[t[i + 1]] + m->normals()[t[i + 2]];
      // The comparison adds 1 for a triangle whose winding disagrees with the sum of its corner
      // normals. Counting them gives one result per mesh instead of a failure per triangle.
      inward += Vector3::Dot(n, out) < 0;
    }
    EXPECT_EQ(inward, 0) << c.key;
  }
  EXPECT_EQ(Mesh::Builtin("Quad")->normals()[0], Vector3::back);  // faces a camera looking along +Z
  EXPECT_EQ(Mesh::Builtin("Nope"), nullptr);
}

}  // namespace
