// Presses wired in scene files, toggles, layout groups, scroll views with pages and masks.
#include <gtest/gtest.h>

#include "engine/assets/SceneSerializer.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderPipeline.h"
#include "engine/testing/Harness.h"
#include "engine/tests/ui/UiBuilder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRenderer.h"

namespace {

using namespace engine;
namespace et = engine::testing;

// What a designer's button would call: methods with each kind of argument, one overloaded.
class WiredCounter : public MonoBehaviour {
 public:
  int presses = 0;
  int total = 0;
  float scale = 0.0f;
  bool flag = false;
  std::string word;
  std::vector<std::string> calls;

  void Press() { ++presses; calls.push_back("Press"); }
  void Add(int n) { total += n; calls.push_back("Add"); }
  void Scale(float f) { scale = f; }
  void Flag(bool b) { flag = b; calls.push_back(b ? "Flag(true)" : "Flag(false)"); }
  void Say(const std::string& s) { word = s; }
  void Deactivate() { gameObject().SetActive(false); }

  static void Reflect(TypeInfo<WiredCounter>& t) {
    t.Method("Press", &WiredCounter::Press).Method("Add", &WiredCounter::Add).Method("Scale", &WiredCounter::Scale);
    t.Method("Flag", &WiredCounter::Flag).Method("Say", &WiredCounter::Say).Method("Deactivate", &WiredCounter::Deactivate);
  }
};

// A screen of buttons at fixed screen spots: button i sits at x = 140 + 200 i, y = 960.
using Json = nlohmann::json;
using Calls = std::vector<Json>;

Json ButtonScene(const std::vector<Json>& calls) {
  Json scene = R"({"name": "Wired", "objects": [
    {"name": "Logic", "components": [{"type": "WiredCounter"}]},
    {"name": "Canvas", "layer": 5,
     "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasScaler"}],
     "children": [{"name": "Panel", "layer": 5, "components": [{"type": "RectTransform"}], "children": []}]}
  ]})"_json;
  Json& buttons = scene["objects"][1]["children"][0]["children"];
  for (std::size_t i = 0; i < calls.size(); ++i) {
    Json b = R"({"layer": 5, "components": [{"type": "RectTransform", "sizeDelta": {"x": 150, "y": 150}}, {"type": "Image"}]})"_json;
    b["name"] = "B" + std::to_string(i);
    b["components"][0]["anchoredPosition"] = Json::object({{"x", -400 + 200.0 * i}, {"y", 0}});
    b["components"].push_back(calls[i]);
    buttons.push_back(b);
  }
  return scene;
}

struct WiringFixture : ::testing::Test {
  et::Harness h;
  WiredCounter* counter = nullptr;

  void Build(const std::vector<Json>& calls) {
    h.NewScene("Wired");
    SceneSerializer::BuildScene(ButtonScene(calls), h.scene(), "Wired.scene.json");
    h.runtime().ActivateScene(h.scene());
    counter = GameObject::Find("Logic")->GetComponent<WiredCounter>();
  }
  void TapButton(int i) {
    h.Tap(140.0f + 200.0f * i, 960.0f);
    h.Step();
  }
};

Json Press(const Calls& onClick) {
  Json j = Json::object();
  j["type"] = "Button";
  j["onClick"] = Json(onClick);
  return j;
}
Json Call(const std::string& method, Json arg = nullptr, const std::string& target = "Logic",
          const std::string& type = "WiredCounter") {
  Json j = Json::object();
  j["target"] = target;
  j["type"] = type;
  j["method"] = method;
  if (!arg.is_null()) j["arg"] = arg;
  return j;
}

TEST_F(WiringFixture, ScenePressesCallTheirMethodsWithEachKindOfArgumentInOrder) {
  Build({Press(Calls{Call("Press"), Call("Add", 7)}), Press(Calls{Call("Scale", 0.25), Call("Scale", 2)}),
         Press(Calls{Call("Flag", true), Call("Say", "hi")})});
  EXPECT_EQ(h.log().Count("does nothing"), 0u);
  TapButton(0);
  EXPECT_EQ(counter->presses, 1);
  EXPECT_EQ(counter->total, 7);
  EXPECT_EQ(counter->calls, (std::vector<std::string>{"Press", "Add"}));
  TapButton(1);
  EXPECT_FLOAT_EQ(counter->scale, 2.0f);  // an int reaches a float method
  TapButton(2);
  EXPECT_TRUE(counter->flag);
  EXPECT_EQ(counter->word, "hi");
}

TEST_F(WiringFixture, ABrokenWireLogsOneLineAtLoadNamingSceneAndButtonAndDoesNothing) {
  struct Case {
    nlohmann::json call;
    const char* problem;
  } cases[] = {
      {Call("Press", nullptr, "Nowhere"), "no object 'Nowhere'"},
      {Call("Press", nullptr, "Logic", "Missing"), "no component Missing on 'Logic'"},
      {Call("Explode"), "no method WiredCounter.Explode()"},
      {Call("Add", "seven"), "no method WiredCounter.Add(string)"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.problem);
    h.log().Clear();
    Build({Press(Calls{c.call, Call("Press")})});
    EXPECT_EQ(h.log().Count("does nothing"), 1u);
    EXPECT_TRUE(h.log().Contains(std::string("Wired: button 'Canvas/Panel/B0' onClick: ") + c.problem));
    TapButton(0);
    EXPECT_EQ(counter->presses, 1) << "the good wire still works";
    EXPECT_EQ(h.log().Count("does nothing"), 1u) << "the press itself logs nothing more";
  }
}

TEST_F(WiringFixture, ACallThatHidesItsOwnPanelStillMakesTheCallsAfterIt) {
  Build({Press(Calls{Call("Deactivate", nullptr, "Canvas/Panel"), Call("Press")})});
  GameObject* panel = &GameObject::Find("Canvas")->transform().Find("Panel")->gameObject();
  panel->AddComponent<WiredCounter>();
  TapButton(0);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(counter->presses, 1);
}

TEST_F(WiringFixture, AToggleFlipsItsLookAndPassesItsStateToWiredBoolMethods) {
  Json wire = Press(Calls{Call("Press")});
  wire["type"] = "Toggle";
  wire["onSprite"] = "Check";
  wire["offSprite"] = "Cross";
  wire["onValueChanged"] = Json(Calls{Call("Flag")});
  Build({wire});
  auto* toggle = GameObject::Find("Canvas")->transform().Find("Panel/B0")->GetComponent<Toggle>();
  auto* image = toggle->GetComponent<Image>();
  std::vector<bool> seen;
  toggle->onValueChanged.Subscribe([&](bool on) { seen.push_back(on); });
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(image->sprite(), Sprite::Find("Check"));
  TapButton(0);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(image->sprite(), Sprite::Find("Cross"));
  EXPECT_EQ(counter->calls, (std::vector<std::string>{"Flag(false)", "Press"}));
  // Two presses within one frame: each flips, in order, and the toggle ends where it began.
  toggle->OnPointerClick();
  toggle->OnPointerClick();
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(image->sprite(), Sprite::Find("Cross"));
  // Set from code without notifying: the look follows, nobody hears.
  toggle->SetIsOn(true, false);
  EXPECT_EQ(image->sprite(), Sprite::Find("Check"));
  EXPECT_EQ(seen.size(), 3u);
}

// --- layout -----------------------------------------------------------------------------------

struct LayoutFixture : ::testing::Test {
  et::Harness h;
  Canvas* canvas = nullptr;
  RectTransform* box = nullptr;
  void SetUp() override {
    h.NewScene();
    canvas = &et::MakeCanvas();
    box = &et::MakeElement(*canvas, "Box", {1000, 600});
  }
  std::vector<RectTransform*> Children(int n, Vector2 size = {100, 50}) {
    std::vector<RectTransform*> out;
    for (int i = 0; i < n; ++i) out.push_back(&et::MakeElement(*box, "C" + std::to_string(i), size));
    return out;
  }
  // A child's rectangle in the box's space: (left, top) corner from the box's top-left.
  static Vector2 TopLeft(const RectTransform& c, const RectTransform& parent) {
    Rect pr = parent.rect(), r = c.rect();
    Vector3 lp = c.transform().localPosition();
    return {lp.x + r.x - pr.x, pr.yMax() - (lp.y + r.yMax())};
  }
};

TEST_F(LayoutFixture, GroupsPlaceActiveChildrenInRowsColumnsAndGrids) {
  auto kids = Children(3);
  kids[1]->gameObject().SetActive(false);  // skipped, and the rest close up
  auto& row = box->gameObject().AddComponent<HorizontalLayoutGroup>();
  row.SetPadding({10, 0, 20, 0});
  row.SetSpacing(5);
  row.Layout();
  EXPECT_EQ(TopLeft(*kids[0], *box), Vector2(10, 20));
  EXPECT_EQ(TopLeft(*kids[2], *box), Vector2(115, 20));

  // Centred: the row of two (205 wide) sits in the middle of the 1000 x 600 box.
  row.SetPadding({});
  row.SetChildAlignment(TextAnchor::MiddleCenter);
  row.Layout();
  EXPECT_EQ(TopLeft(*kids[0], *box), Vector2(397.5f, 275));

  // A child switched back on takes its place at the end of the frame.
  kids[1]->gameObject().SetActive(true);
  h.Step();
  EXPECT_EQ(TopLeft(*kids[1], *box), Vector2(500 - 155 + 105, 275));
}

TEST_F(LayoutFixture, AColumnAndAGridOfCopiesLayThemselvesOut) {
  auto kids = Children(1);
  auto& column = box->gameObject().AddComponent<VerticalLayoutGroup>();
  column.SetSpacing(10);
  // Copies of the first child, as a page of buttons made from a template.
  for (int i = 0; i < 3; ++i) Object::Instantiate(kids[0]->gameObject(), &box->transform());
  h.Step();
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(TopLeft(*box->transform().GetChild(i).GetComponent<RectTransform>(), *box), Vector2(0, 60.0f * i));

  column.SetEnabled(false);
  Object::Destroy(&column);
  h.Step();
  auto& grid = box->gameObject().AddComponent<GridLayoutGroup>();
  grid.SetCellSize({200, 100});
  grid.SetSpacing({20, 10});
  grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 3);
  grid.Layout();
  auto at = [&](int i) { return TopLeft(*box->transform().GetChild(i).GetComponent<RectTransform>(), *box); };
  EXPECT_EQ(at(2), Vector2(440, 0));
  EXPECT_EQ(at(3), Vector2(0, 110));
  EXPECT_EQ(box->transform().GetChild(3).GetComponent<RectTransform>()->sizeDelta(), Vector2(200, 100));
  EXPECT_EQ(grid.PreferredSize(), Vector2(640, 210));
  // Flexible: as many columns as fit the width.
  grid.SetConstraint(GridLayoutGroup::Constraint::Flexible, 0);
  grid.Layout();
  EXPECT_EQ(at(3), Vector2(660, 0));
}

// --- scroll view --------------------------------------------------------------------------------

struct ScrollFixture : ::testing::Test {
  et::Harness h;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  std::vector<Button*> pageButtons;
  int clicks = 0;

  // A 600 x 400 viewport in the screen centre with three pages side by side, each with a button
  // in its middle.
  void SetUp() override {
    h.NewScene();
    Canvas& canvas = et::MakeCanvas();
    RectTransform& view = et::MakeElement(canvas, "View", {600, 400});
    view.gameObject().AddComponent<RectMask2D>();
    view.gameObject().AddComponent<Image>().SetColor(Color(0, 0, 0, 0.2f));
    content = &et::MakeElement(view, "Content", {600, 400});
    content->SetPivot({0, 1});
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({0, 1});
    content->SetAnchoredPosition({0, 0});
    content->gameObject().AddComponent<HorizontalLayoutGroup>();
    for (int i = 0; i < 3; ++i) {
      RectTransform& page = et::MakeElement(*content, "Page" + std::to_string(i), {600, 400});
      Image& b = et::MakeImage(page, "Button", {200, 100}, {0, 0}, "RoundedRect");
      pageButtons.push_back(&b.gameObject().AddComponent<Button>());
      pageButtons.back()->onClick.Subscribe([this] { ++clicks; });
    }
    scroll = &view.gameObject().AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetPages(true);
    pageButtons[1]->onClick.Subscribe([this] { clicks += 10; });
    h.Step();  // the pages line up
  }
  // A drag from the screen centre by dx pixels (top-left coordinates), in steps of 50.
  void Drag(float dx) {
    h.Press(540, 960);
    h.Step();
    for (float x = 0; std::fabs(x) < std::fabs(dx);) {
      x += dx > 0 ? 50.0f : -50.0f;
      Input::QueuePointerMove({540 + x, 960});
      h.Step();
    }
    h.Release(540 + dx, 960);
    h.Step();
  }
};

TEST_F(ScrollFixture, ADragTurnsThePageWithoutClickingAndAShortOneSpringsBack) {
  Drag(-100);  // a sixth of the viewport: back to the first page
  EXPECT_EQ(clicks, 0);
  h.StepSeconds(1);
  EXPECT_EQ(scroll->currentPage(), 0);
  EXPECT_EQ(scroll->scrollOffset(), Vector2(0, 0));

  std::vector<int> turns;
  scroll->onPageChanged.Subscribe([&](int p) { turns.push_back(p); });
  Drag(-200);
  EXPECT_EQ(clicks, 0) << "a drag that began on a button does not click it";
  h.StepSeconds(1);
  EXPECT_EQ(scroll->currentPage(), 1);
  EXPECT_EQ(scroll->scrollOffset(), Vector2(600, 0));
  EXPECT_EQ(turns, (std::vector<int>{1}));

  // The page now shown takes the tap; the first page's button is under the mask, out of reach.
  h.Tap(540, 960);
  h.Step();
  EXPECT_EQ(clicks, 11);  // page 1's button with both its listeners; page 0's is not reached
  // Pages are held within the content, also from wired calls.
  scroll->SetPage(7, true);
  EXPECT_EQ(scroll->currentPage(), 2);
  scroll->SetPage(-1, true);
  EXPECT_EQ(scroll->currentPage(), 0);
}

TEST_F(ScrollFixture, TheMaskCutsGeometryToTheViewportAndItsTextureCoordinatesWithIt) {
  // On page 1, with its button centred on the viewport's left edge.
  scroll->SetPage(1, true);
  pageButtons[1]->GetComponent<RectTransform>()->SetAnchoredPosition({-300, 0});
  QuadBatch batch;
  UIRenderer::Instance().BuildOverlay(batch);
  const Rect view = Rect::MinMaxRect(240, 760, 840, 1160);
  for (auto& v : batch.vertices) {
    EXPECT_TRUE(v.position.x >= view.xMin() && v.position.x <= view.xMax() && v.position.y >= view.yMin() &&
                v.position.y <= view.yMax())
        << v.position.x << "," << v.position.y;
  }
  // The straddling button keeps its right half, and the right half of its sprite.
  const Rect uv = Sprite::Find("RoundedRect")->uvRect();
  std::vector<float> cutU;
  for (auto& v : batch.vertices)
    if (v.position.x == view.xMin() && v.uv.x > uv.xMin() && v.uv.x < uv.xMax()) cutU.push_back(v.uv.x);
  ASSERT_EQ(cutU.size(), 2u);
  for (float u : cutU) EXPECT_NEAR(u, uv.center().x, 1e-4f);
  // Three pages' buttons, of which page 0's and page 2's lie wholly outside: two quads remain.
  EXPECT_EQ(batch.vertices.size(), 8u);
}

}  // namespace

ENGINE_REGISTER_TYPE(WiredCounter)
