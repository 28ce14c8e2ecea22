#include <gtest/gtest.h>

#include "engine/assets/SceneSerializer.h"
#include "engine/core/Application.h"
#include "engine/testing/Harness.h"
#include "engine/tests/ui/UiBuilder.h"

namespace {

using namespace engine;
namespace et = engine::testing;

TEST(RectTransform, AnchoredPositionAndLocalPositionAgree) {
  et::Harness h;
  h.NewScene();
  Canvas& canvas = et::MakeCanvas();
  RectTransform& rt = et::MakeElement(canvas, "TopRight", {200, 100});
  rt.SetAnchorMin({1, 1});
  rt.SetAnchorMax({1, 1});
  rt.SetPivot({1, 1});
  rt.SetAnchoredPosition({-20, -30});
  // The canvas is 1080x1920 around its centre: the top-right corner is (540, 960).
  EXPECT_EQ(rt.transform().localPosition(), Vector3(520, 930, 0));
  Vector3 c[4];
  rt.GetWorldCorners(c);
  EXPECT_EQ(c[2], Vector3(1080 - 20, 1920 - 30, 0));  // screen pixels
  EXPECT_EQ(c[0], Vector3(1080 - 220, 1920 - 130, 0));
  // Moving the transform moves the anchored position, and back.
  rt.transform().SetLocalPosition({500, 900, 0});
  EXPECT_EQ(rt.anchoredPosition(), Vector2(-40, -60));

  // Stretched anchors: the size follows the parent, less the size delta.
  RectTransform& bar = et::MakeElement(canvas, "Bar", {-100, 80});
  bar.SetAnchorMin({0, 0});
  bar.SetAnchorMax({1, 0});
  bar.SetPivot({0.5f, 0});
  bar.SetAnchoredPosition({0, 40});
  EXPECT_EQ(bar.rect().size(), Vector2(980, 80));
  bar.GetWorldCorners(c);
  EXPECT_EQ(c[0], Vector3(50, 40, 0));
}

TEST(RectTransform, EdgeAnchoredElementsStayAtTheirEdgesWhenTheScreenChanges) {
  et::Harness h;
  h.NewScene();
  Canvas& canvas = et::MakeCanvas();
  canvas.GetComponent<CanvasScaler>()->SetMatchWidthOrHeight(0);  // match width
  RectTransform& top = et::MakeElement(canvas, "Banner", {600, 100});
  top.SetAnchorMin({0.5f, 1});
  top.SetAnchorMax({0.5f, 1});
  top.SetAnchoredPosition({0, -50});
  Screen::SetSize(540, 1200);  // a wider phone, half the reference width
  h.Step();
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
  EXPECT_EQ(top.anchoredPosition(), Vector2(0, -50));
  Vector3 c[4];
  top.GetWorldCorners(c);
  // 50 canvas units under the top edge is 25 pixels at this scale.
  EXPECT_NEAR((c[1].y + c[0].y) * 0.5f, 1200 - 25, 1e-3);
  EXPECT_NEAR(c[2].x - c[1].x, 300, 1e-3);
}

TEST(RectTransform, SceneFilesAndCopiesKeepAnchoredPositions) {
  et::Harness h;
  h.NewScene();
  nlohmann::json doc = R"({
    "name": "Ui",
    "objects": [{
      "name": "Canvas", "layer": 5,
      "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 2}, {"type": "CanvasScaler"}],
      "children": [{
        "name": "Gold", "layer": 5,
        "components": [
          {"type": "RectTransform", "anchorMin": {"x": 1, "y": 1}, "anchorMax": {"x": 1, "y": 1},
           "pivot": {"x": 1, "y": 1}, "sizeDelta": {"x": 300, "y": 90}, "anchoredPosition": {"x": -40, "y": -60}},
          {"type": "Image", "sprite": "Pill", "imageType": 1, "color": {"r": 0, "g": 0, "b": 0, "a": 0.3}},
          {"type": "Button"}
        ],
        "children": [{
          "name": "Amount", "layer": 5,
          "components": [{"type": "RectTransform", "anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 1},
                          "sizeDelta": {"x": 0, "y": 0}},
                         {"type": "TextLabel", "text": "1 234", "fontSize": 48, "alignment": 516}]
        }]
      }]
    }]
  })"_json;
  SceneSerializer::BuildScene(doc, h.scene(), "ui-test");
  h.runtime().ActivateScene(h.scene());
  GameObject* gold = GameObject::Find("Gold");
  ASSERT_NE(gold, nullptr);
  auto* rt = gold->GetComponent<RectTransform>();
  EXPECT_EQ(rt->anchoredPosition(), Vector2(-40, -60));
  Vector3 c[4];
  rt->GetWorldCorners(c);
  EXPECT_EQ(c[2], Vector3(1040, 1860, 0));
  auto* label = gold->transform().Find("Amount")->GetComponent<TextLabel>();
  EXPECT_EQ(label->alignment(), TextAlignmentOptions::Right);
  EXPECT_EQ(label->rectTransform()->rect().size(), Vector2(300, 90));
  // Given no anchored position, the stretched label sits on its anchors, not on the pivot corner.
  Vector3 lc[4];
  label->rectTransform()->GetWorldCorners(lc);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lc[i], c[i]) << "corner " << i;
  EXPECT_EQ(gold->GetComponent<Image>()->type(), Image::Type::Sliced);

  // A copy under another parent keeps its anchored position there.
  GameObject& copy = Object::Instantiate(*gold, &GameObject::Find("Canvas")->transform());
  EXPECT_EQ(copy.GetComponent<RectTransform>()->anchoredPosition(), Vector2(-40, -60));
  // And a moved element writes where it is now.
  rt->SetAnchoredPosition({-10, -10});
  nlohmann::json out = SceneSerializer::Serialize(*gold);
  EXPECT_EQ(out["components"][0]["anchoredPosition"]["x"], -10.0);
}

}  // namespace
