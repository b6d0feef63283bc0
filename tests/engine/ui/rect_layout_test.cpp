/*
 * Checks how UI rects get their size and place from anchors, pivots and parents, and how faulty
 * scenes are reported. Apart from the scaler test, which calls the scale formula directly, the
 * tests load small scenes from JSON text and look their objects up by name. Sizes and positions
 * are compared with figures worked out by hand for a 1280 x 720 frame with its origin at the
 * bottom left. Two tests go on to change a loaded rect and read the effect back, with and without
 * a layout pass in between. The error tests capture the log and search it for the message.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/data/Assets.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiProbe.h"
#include "tests/support/EngineTest.h"

namespace engine::test {
namespace {

class RectLayoutTest : public EngineTest {
 protected:
  // The load-error scenes bind calls to a UiProbe component by type name, so the type is
  // registered before a test loads anything.
  void SetUp() override {
    EngineTest::SetUp();
    RegisterUiProbe();
  }
  // The name must belong to an object in the loaded scene, since the result of Find is
  // dereferenced without a check.
  RectTransform* Rect(const char* name) { return GameObject::Find(name)->GetComponent<RectTransform>(); }
};

// No engine fixture is needed: ScaleFor works from the screen size passed in and the scaler's own
// fields.
TEST(CanvasScalerTest, ScalesFromTheReferenceResolution) {
  struct Case {
    Vector2 screen, reference;
    float match, expected;
  };
  // Match 0 takes the width ratio and match 1 the height ratio: 800 / 1280 = 0.625 and 600 / 720 =
  // 0.8333. The last case tells the geometric mean from the plain average: ratios 2 and 1 give
  // sqrt(2) = 1.4142, not 1.5.
  const Case cases[] = {
      {{1280, 720}, {1280, 720}, 0, 1},
      {{640, 360}, {1280, 720}, 0, 0.5f},
      {{800, 600}, {1280, 720}, 0, 0.625f},
      {{800, 600}, {1280, 720}, 1, 0.833333f},
      {{800, 600}, {1280, 720}, 0.5f, 0.721688f},  // the geometric mean of 0.625 and 0.8333
      {{2560, 720}, {1280, 720}, 0.5f, 1.414214f},
  };
  for (const Case& c : cases) {
    CanvasScaler s;
    s.referenceResolution = c.reference;
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.ScaleFor(c.screen), c.expected, 1e-5f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
  // In constant mode the screen size plays no part, so 800 x 600 simply gives the factor back.
  CanvasScaler constant;
  constant.uiScaleMode = ScaleMode::ConstantPixelSize;
  constant.scaleFactor = 2;
  EXPECT_EQ(constant.ScaleFor({800, 600}), 2);
}

// Both ratios agree, 1280 / 1920 = 720 / 1080 = 2/3, so the match setting cannot affect the
// result. The canvas measures itself in reference units, 1280 / (2/3) = 1920, while its position
// stays in screen pixels at the middle of the frame.
TEST_F(RectLayoutTest, TheScaleFactorIsTheCanvasRectsLocalScale) {
  LoadSceneJson(R"({"objects": [{"id": 1, "name": "Canvas", "components": [
      {"type": "RectTransform"}, {"type": "Canvas"},
      {"type": "CanvasScaler", "referenceResolution": [1920, 1080]}]}]})");
  // The headless frame is 1280 x 720.
  RectTransform* canvas = Rect("Canvas");
  EXPECT_NEAR(canvas->transform()->localScale().x, 2.0f / 3, 1e-5f);
  EXPECT_NEAR(canvas->size().x, 1920, 1e-2f);
  EXPECT_NEAR(canvas->size().y, 1080, 1e-2f);
  EXPECT_EQ(canvas->transform()->position(), (Vector3{640, 360, 0}));
}

TEST_F(RectLayoutTest, AnchorsAndPivotsPlaceRectsInScreenPixels) {
  struct Case {
    const char* rect;  // fields of a child of a 400 x 200 panel centred on a 1280 x 720 canvas
    Vector2 pivotAt;   // expected screen position of the pivot
    Vector2 size;
  };
  // The panel spans x 440 to 840 and y 260 to 460. A corner anchor at (1, 1) with offset -10
  // therefore lands on (830, 450). Where the anchors are apart, sizeDelta is added to the span
  // between them: 400 - 20 = 380 wide, or 0.25 * 400 + 0 = 100. The fourth case leaves sizeDelta
  // out and so also covers the default of 100 x 100.
  const Case cases[] = {
      {R"("sizeDelta": [100, 50])", {640, 360}, {100, 50}},
      {R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-10, -10],
          "sizeDelta": [50, 20])",
       {830, 450}, {50, 20}},
      {R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20])", {640, 360}, {380, 180}},
      {R"("anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "anchoredPosition": [20, 0])",
       {460, 360}, {100, 100}},
      {R"("anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 40])", {640, 460}, {400, 40}},
      {R"("anchorMin": [0, 0], "anchorMax": [0.25, 1], "pivot": [0, 0], "sizeDelta": [0, 0])", {440, 260}, {100, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rect);
    // The case's fields are spliced into the innermost RectTransform, so each row must be a valid
    // run of JSON members without a trailing comma.
    ASSERT_NE(LoadSceneJson(std::string(R"({"objects": [{"id": 1, "name": "Canvas",
        "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
          {"id": 2, "name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]}], "children": [
            {"id": 3, "name": "R", "components": [{"type": "RectTransform", )") +
                                c.rect + "}]}]}]}]}"),
              nullptr);
    RectTransform* r = Rect("R");
    EXPECT_NEAR(r->ScreenPosition().x, c.pivotAt.x, 1e-3f);
    EXPECT_NEAR(r->ScreenPosition().y, c.pivotAt.y, 1e-3f);
    EXPECT_NEAR(r->size().x, c.size.x, 1e-3f);
    EXPECT_NEAR(r->size().y, c.size.y, 1e-3f);
  }
}

TEST_F(RectLayoutTest, MovingTheTransformMovesTheAnchoredPositionAndBack) {
  LoadSceneJson(R"({"objects": [{"id": 1, "name": "Canvas",
      "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"id": 2, "name": "Base", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "anchoredPosition": [150, 150], "sizeDelta": [200, 200]}], "children": [
          {"id": 3, "name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [60, 60]}]}]}]}]})");
  RectTransform* base = Rect("Base");
  RectTransform* knob = Rect("Knob");
  // A joystick's base follows the finger by its world position.
  base->transform()->SetPosition({300, 200, 0});
  // The base is anchored to the canvas's bottom left corner, so its anchored position equals its
  // screen position.
  EXPECT_EQ(base->anchoredPosition(), (Vector2{300, 200}));
  knob->transform()->SetPosition({280, 230, 0});
  // The knob is anchored to the centre of the base at (300, 200), hence 280 - 300 = -20 and 230 -
  // 200 = 30.
  EXPECT_EQ(knob->anchoredPosition(), (Vector2{-20, 30}));
  knob->SetAnchoredPosition({0, 0});
  EXPECT_EQ(knob->transform()->position(), (Vector3{300, 200, 0}));

  // Growing the parent keeps a corner-anchored child on its corner.
  knob->SetAnchorMin({1, 1});
  knob->SetAnchorMax({1, 1});
  knob->SetAnchoredPosition({-30, -30});
  // The 200 x 200 base around (300, 200) has its top right corner at (400, 300), and the offset
  // takes 30 off each axis.
  EXPECT_EQ(knob->transform()->position(), (Vector3{370, 270, 0}));
  base->SetSizeDelta({300, 260});
  UiSystem::Get()->Layout();
  // At 300 x 260 the corner moves to (450, 330), so the knob follows to (420, 300) while its
  // anchored position stays as it was.
  EXPECT_EQ(knob->transform()->position(), (Vector3{420, 300, 0}));
  EXPECT_EQ(knob->anchoredPosition(), (Vector2{-30, -30}));
  EXPECT_EQ(base->rect().width, 300);
}

// Each rect of a deep chain takes its size from its parent's, read once per refresh: a change at the top shows
// at the bottom at once, without a layout pass, and again after one.
TEST_F(RectLayoutTest, ADeepChainOfRectsFollowsAChangeAtItsTop) {
  constexpr int kDepth = 9;
  std::string chain, close;
  // Each level opens a children array inside the previous object, and close gathers the matching
  // endings. Ids start at 3 because the canvas and Top hold 1 and 2.
  for (int i = 1; i <= kDepth; ++i) {
    chain += R"(, "children": [{"id": )" + std::to_string(i + 2) + R"(, "name": "R)" + std::to_string(i) +
             R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                 "sizeDelta": [-10, -10], "anchoredPosition": [2, 1]}])";
    close += "}]";
  }
  ASSERT_NE(LoadSceneJson(R"({"objects": [{"id": 1, "name": "Canvas",
      "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"id": 2, "name": "Top", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]}])" +
                          chain + close + "}]}]}"),
            nullptr);
  RectTransform* top = Rect("Top");
  RectTransform* bottom = Rect(("R" + std::to_string(kDepth)).c_str());
  // Each stretched level is 10 smaller than its parent and shifted by (2, 1). Nine levels below a
  // 400 x 200 top that makes 310 x 110 at (658, 369). Resizing the top leaves the position alone,
  // because it grows around its centre.
  const auto expect = [&](Vector2 topSize, const char* when) {
    EXPECT_NEAR(bottom->size().x, topSize.x - 10 * kDepth, 1e-3f) << when;
    EXPECT_NEAR(bottom->size().y, topSize.y - 10 * kDepth, 1e-3f) << when;
    EXPECT_NEAR(bottom->rect().width, topSize.x - 10 * kDepth, 1e-3f) << when;
    EXPECT_NEAR(bottom->ScreenPosition().x, 640 + 2 * kDepth, 1e-3f) << when;
    EXPECT_NEAR(bottom->ScreenPosition().y, 360 + kDepth, 1e-3f) << when;
  };
  expect({400, 200}, "as loaded");
  top->SetSizeDelta({500, 300});
  expect({500, 300}, "read at once");
  UiSystem::Get()->Layout();
  expect({500, 300}, "after a layout pass");
}

TEST_F(RectLayoutTest, BadBindingsAndOrphanRectsAreLoadErrors) {
  struct Case {
    const char* objects;
    const char* error;
  };
  // The messages give the object path, component, field and index of the faulty call, so
  // onClick[1] shows that the valid first call was accepted. A call without a target is looked up
  // on its own object, as with Pad. Giving two arguments is an error even when one is 0, and 1.5
  // is refused for an int instead of being rounded.
  const Case cases[] = {
      {R"({"id": 5, "name": "Orphan", "components": [{"type": "RectTransform"}]})",
       "Orphan.RectTransform.parent: no canvas on the object or above it"},
      {R"({"id": 5, "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
           {"id": 6, "name": "Btn", "components": [{"type": "RectTransform"}, {"type": "Image"},
             {"type": "Button", "onClick": [{"target": 9, "method": "Click"}, {"target": 9, "method": "Clik"}]}]}]},
          {"id": 9, "name": "Probe", "components": [{"type": "UiProbe"}]})",
       "Canvas/Btn.Button.onClick[1].method: no component of object 'Probe' has a method 'Clik'"},
      {R"({"id": 5, "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
           {"id": 6, "name": "Pad", "components": [{"type": "RectTransform"}, {"type": "Image"},
             {"type": "EventTrigger", "onDrag": [{"method": "Steer"}]}]}]})",
       "Canvas/Pad.EventTrigger.onDrag[0].method: no component of object 'Pad' has a method 'Steer'"},
      {R"({"id": 5, "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
           {"id": 6, "name": "Volume", "components": [{"type": "RectTransform"},
             {"type": "Slider", "onValueChanged": [{"target": 9}]}]}]},
          {"id": 9, "name": "Probe", "components": [{"type": "UiProbe"}]})",
       "Canvas/Volume.Slider.onValueChanged[0].method: the call names no method"},
      {R"({"id": 5, "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
           {"id": 6, "name": "Btn", "components": [{"type": "RectTransform"}, {"type": "Image"},
             {"type": "Button", "onClick": [{"target": 9, "method": "ClickInt", "int": 0, "string": "0"}]}]}]},
          {"id": 9, "name": "Probe", "components": [{"type": "UiProbe"}]})",
       "Canvas/Btn.Button.onClick[0]: a call takes one argument"},
      {R"({"id": 5, "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
           {"id": 6, "name": "Btn", "components": [{"type": "RectTransform"}, {"type": "Image"},
             {"type": "Button", "onClick": [{"target": 9, "method": "ClickInt", "int": 1.5}]}]}]},
          {"id": 9, "name": "Probe", "components": [{"type": "UiProbe"}]})",
       "Canvas/Btn.Button.onClick[0].int: expected an integer"},
      {R"({"id": 5, "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
           {"id": 6, "name": "Btn", "components": [{"type": "RectTransform"}, {"type": "Image"},
             {"type": "Button", "onClick": [{"target": 9, "method": "ClickInt", "string": "two"}]}]}]},
          {"id": 9, "name": "Probe", "components": [{"type": "UiProbe"}]})",
       "Canvas/Btn.Button.onClick[0].method: method 'ClickInt' of object 'Probe' does not take a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // A fresh capture per case keeps one case's message from satisfying the next.
    LogCapture log;
    // The scene name passed here becomes the file name at the start of the message.
    EXPECT_EQ(LoadSceneJson(std::string(R"({"objects": [)") + c.objects + "]}", "Bad"), nullptr);
    EXPECT_TRUE(log.Contains(std::string("Bad.scene.json: ") + c.error));
  }
}

TEST_F(RectLayoutTest, ATemplateRectIsCheckedWhereItIsPlaced) {
  Application::SetContentDirectory(FixturePath("ui"));
  LoadSceneJson(R"({"objects": [{"id": 1, "name": "Canvas",
      "components": [{"type": "RectTransform"}, {"type": "Canvas"}]}]})");
  // Capturing starts before the template is loaded, so the zero error count covers both loading it
  // without a canvas and placing it under one.
  LogCapture log;
  GameObject* row = Assets::Load<GameObject>("ui_row");
  ASSERT_NE(row, nullptr);
  Instantiate(row, GameObject::Find("Canvas")->transform());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // Without a parent the copy has no canvas above it, and only now is the missing canvas reported.
  Instantiate(row);
  EXPECT_TRUE(log.Contains("no canvas on the object or above it"));
}

}  // namespace
}  // namespace engine::test
