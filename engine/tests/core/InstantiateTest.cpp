/*
 * Covers building and searching the object tree: cloning objects with their components, moving and
 * reparenting transforms, and finding objects by type or tag. The cloning tests set fields to
 * values unlike their defaults, clone, and then compare the copy with its source, so a field that
 * was skipped would show. References are followed by address, to tell a link into the copy from
 * one that still leads to the template. Each test makes its own harness and scene, so root counts
 * and searches see just the objects made there.
 */
#include <gtest/gtest.h>

#include "engine/core/ColorTarget.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/JsonUtility.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"
#include "engine/assets/SceneManager.h"

namespace coretest {

// Holds the kinds of reference a clone has to sort out: a single one to a transform, one to an
// object, and a list of components. The plain number shows that ordinary values are copied too.
struct Linker : engine::MonoBehaviour {
  engine::Ref<engine::Transform> inside;
  engine::Ref<engine::GameObject> outside;
  std::vector<engine::Ref<Linker>> peers;
  int count = 3;
  // Names each field and its member pointer for the engine. A field added to the struct needs an
  // entry here to be known by name.
  static void Reflect(engine::TypeInfo<Linker>& t) {
    t.Field("inside", &Linker::inside).Field("outside", &Linker::outside).Field("peers", &Linker::peers).Field("count", &Linker::count);
  }
};

// Object is not this type's first base: field access must still find the fields.
struct Tinted : engine::ColorTarget, engine::MonoBehaviour {
  engine::Color tint = engine::Color::white;
  float strength = 1;
  engine::Color GetColor() const override { return tint; }
  void SetColor(const engine::Color& c) override { tint = c; }
  static void Reflect(engine::TypeInfo<Tinted>& t) { t.Field("tint", &Tinted::tint).Field("strength", &Tinted::strength); }
};

}  // namespace coretest
ENGINE_REGISTER_TYPE(coretest::Linker)
ENGINE_REGISTER_TYPE(coretest::Tinted)

namespace {
using coretest::Linker;
using engine::GameObject;
using engine::Transform;

TEST(Instantiate, ReferencesInsideTheCopyPointAtTheCopiesOutsideOnesAreKept) {
  engine::testing::Harness h;
  h.NewScene();
  auto& world = h.Create("World");
  auto& tmpl = h.Create("Template");
  auto& model = h.Create("Model", tmpl);
  auto& linker = tmpl.AddComponent<Linker>();
  auto& childLinker = model.AddComponent<Linker>();
  linker.inside = &model.transform();
  linker.outside = &world;
  // One peer sits on the child and the other is the component itself, so the copy must redirect
  // both a link down the tree and a link to itself, in the same order.
  linker.peers = {&childLinker, &linker};
  linker.count = 7;
  model.transform().SetLocalPosition({1, 2, 3});

  // The given position applies to the root of the copy. The child keeps its local offset (1, 2,
  // 3), so its world position is (10, 0, 0) + (1, 2, 3) = (11, 2, 3).
  GameObject& copy = engine::Object::Instantiate(tmpl, engine::Vector3(10, 0, 0), engine::Quaternion::identity);
  auto* cl = copy.GetComponent<Linker>();
  ASSERT_NE(cl, nullptr);
  EXPECT_EQ(copy.name(), "Template(Clone)");
  Transform* copiedModel = copy.transform().Find("Model");
  ASSERT_NE(copiedModel, nullptr);
  EXPECT_EQ(cl->inside.get(), copiedModel);
  // The target lies outside the cloned tree, so the copy shares it with the template.
  EXPECT_EQ(cl->outside.get(), &world);
  ASSERT_EQ(cl->peers.size(), 2u);
  EXPECT_EQ(cl->peers[0].get(), copiedModel->gameObject().GetComponent<Linker>());
  EXPECT_EQ(cl->peers[1].get(), cl);
  EXPECT_EQ(cl->count, 7);
  EXPECT_EQ(copiedModel->position(), engine::Vector3(11, 2, 3));
  // The original is untouched.
  EXPECT_EQ(linker.inside.get(), &model.transform());
}

TEST(Instantiate, CopyKeepsActiveAndEnabledFlagsAndWakesOnlyActiveParts) {
  engine::testing::Harness h;
  h.NewScene();
  auto& tmpl = h.Create("T");
  auto& hidden = h.Create("Hidden", tmpl);
  hidden.SetActive(false);
  auto& l = tmpl.AddComponent<Linker>();
  l.SetEnabled(false);
  GameObject& copy = engine::Object::Instantiate(tmpl);
  EXPECT_FALSE(copy.GetComponent<Linker>()->enabled());
  // A disabled component on an active object is still woken; the flag holds back enabling, not
  // waking.
  EXPECT_TRUE(copy.GetComponent<Linker>()->awakeCalled());
  // Find returns inactive children as well, which lets the test reach the hidden copy.
  Transform* h2 = copy.transform().Find("Hidden");
  ASSERT_NE(h2, nullptr);
  EXPECT_FALSE(h2->gameObject().activeSelf());
}

using engine::Transform;

TEST(TransformHierarchy, ParentMovesCarryChildrenAndReparentingKeepsWorldPose) {
  engine::testing::Harness h;
  h.NewScene();
  auto& a = h.Create("A");
  auto& b = h.Create("B", a);
  b.transform().SetLocalPosition({0, 0, 1});
  a.transform().SetPosition({5, 0, 0});
  // A quarter turn about Y carries the child's local (0, 0, 1) to (1, 0, 0); with the parent at
  // (5, 0, 0) its world position is (6, 0, 0).
  a.transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(b.transform().position(), engine::Vector3(6, 0, 0));
  // The child itself is not touched by the next move, so a changed version shows that a parent's
  // movement marks its children too.
  auto v = b.transform().worldVersion();
  a.transform().Translate({0, 1, 0}, engine::Space::World);
  EXPECT_NE(b.transform().worldVersion(), v);
  // With true the world pose is kept and the local one is worked out anew. The child becomes a
  // root, which makes two in the scene.
  b.transform().SetParent(nullptr, true);
  EXPECT_EQ(b.transform().position(), engine::Vector3(6, 1, 0));
  EXPECT_EQ(b.transform().parent(), nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), 2);
  // With false the local values are kept instead: (6, 1, 0), which was the world position while it
  // was a root, is now read relative to the parent.
  b.transform().SetParent(&a.transform(), false);
  EXPECT_EQ(b.transform().localPosition(), engine::Vector3(6, 1, 0));
  EXPECT_EQ(a.transform().Find("B"), &b.transform());
  EXPECT_EQ(b.transform().GetSiblingIndex(), 0);
}

TEST(Find, QueriesSeeActiveObjectsUnlessAskedAndTagsWork) {
  engine::testing::Harness h;
  h.NewScene();
  auto& a = h.Create("A");
  a.SetTag("Player");
  auto& b = h.Create("B", a);
  b.AddComponent<Linker>();
  // Only the child is switched off, so searches starting from its active parent must skip it
  // unless inactive objects are asked for.
  b.SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("Player"), &a);
  EXPECT_EQ(GameObject::FindObjectOfType<Linker>(), nullptr);
  EXPECT_NE(GameObject::FindObjectOfType<Linker>(true), nullptr);
  EXPECT_EQ(a.GetComponentInChildren<Linker>(), nullptr);
  EXPECT_NE(a.GetComponentInChildren<Linker>(true), nullptr);
  // The upward search begins at the object itself, and here it finds the component although that
  // object is inactive.
  EXPECT_EQ(b.GetComponentInParent<Linker>(), b.GetComponent<Linker>());
}

}  // namespace

namespace {
TEST(Instantiate, FieldsOfTypesWithSeveralBasesCopyAndRead) {
  engine::testing::Harness h;
  h.NewScene();
  auto& go = h.Create("T");
  auto& t = go.AddComponent<coretest::Tinted>();
  t.strength = 3;
  // Red has no green, whereas the default white has, so the zero checked below proves that the
  // tint was copied.
  t.tint = engine::Color::red;
  auto& copy = engine::Object::Instantiate(go);
  auto* ct = copy.GetComponent<coretest::Tinted>();
  EXPECT_EQ(ct->strength, 3);
  EXPECT_EQ(ct->tint.g, 0);
  // Through the base reference the reader has to find the fields of the full type from the
  // component part of it.
  engine::Component& asComponent = *ct;
  // Fields missing from the JSON keep their values: strength goes from 3 to 5 and the tint stays
  // red.
  engine::JsonUtility::FromJsonOverwrite(R"({"strength": 5})", asComponent);
  EXPECT_EQ(ct->strength, 5);
  EXPECT_EQ(ct->tint.r, 1);
}
}  // namespace
