// Pointer events through the input layer, on a 1280 x 720 screen canvas at
// scale 1, so screen pixels can be read off the rects' anchored positions.
#include <gtest/gtest.h>

#include "engine/data/Assets.h"
#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiProbe.h"
#include "tests/support/EngineTest.h"

namespace engine::test {
namespace {

// Controls around the centre (640, 360): A at (440, 360), B at (840, 360),
// the slider from x 540 to 740 at y 160, the pad at (640, 560), the button
// with arguments at (240, 560), the name field at (240, 160), and a hidden
// modal panel over everything with its OK button at the centre.
const char* kPanel = R"({"objects": [
  {"id": 99, "name": "Probe", "components": [{"type": "UiProbe"}]},
  {"id": 1, "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"id": 10, "name": "A", "components": [
      {"type": "RectTransform", "anchoredPosition": [-200, 0]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": 99, "method": "Click"}]}]},
    {"id": 11, "name": "B", "components": [
      {"type": "RectTransform", "anchoredPosition": [200, 0]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": 99, "method": "ClickInt", "int": 3}]}]},
    {"id": 20, "name": "Volume", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [200, 20]}, {"type": "Image"},
      {"type": "Slider", "maxValue": 10, "wholeNumbers": true,
       "onValueChanged": [{"target": 99, "method": "Slide"}]}]},
    {"id": 30, "name": "Pad", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 200]}, {"type": "Image"},
      {"type": "EventTrigger", "onPointerDown": [{"target": 99, "method": "Pointer"}],
       "onDrag": [{"target": 99, "method": "Pointer"}], "onPointerUp": [{"target": 99, "method": "Pointer"}]}]},
    {"id": 12, "name": "Args", "components": [
      {"type": "RectTransform", "anchoredPosition": [-400, 200]}, {"type": "Image"},
      {"type": "Button", "onClick": [
        {"target": 99, "method": "Click"}, {"target": 99, "method": "ClickInt", "int": 0},
        {"target": 99, "method": "ClickFloat", "float": 2.5}, {"target": 99, "method": "ClickString", "string": "hi"},
        {"target": 99, "method": "ClickBool", "bool": false}, {"target": 99, "method": "Slide"}]}]},
    {"id": 50, "name": "Name", "components": [
      {"type": "RectTransform", "anchoredPosition": [-400, -200], "sizeDelta": [200, 40]}, {"type": "Image"},
      {"type": "InputField", "textComponent": 51, "onEndEdit": [{"target": 99, "method": "ClickString"}]}],
     "children": [{"id": 51, "name": "Typed", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Text"}]}]},
    {"id": 40, "name": "Modal", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": "#00000080"}], "children": [
      {"id": 41, "name": "Ok", "components": [
        {"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": 99, "method": "ClickString", "string": "ok"}]}]}]}
  ]}
]})";

class PointerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterUiProbe();
  }
  void Load(const char* json = kPanel) {
    ASSERT_NE(LoadSceneJson(json), nullptr);
    probe = GameObject::Find("Probe")->GetComponent<UiProbe>();
  }
  void Press(Vector2 p, int finger = 0) { Send(finger, TouchPhase::Began, p); }
  void MoveTo(Vector2 p, int finger = 0) { Send(finger, TouchPhase::Moved, p); }
  void Release(Vector2 p, int finger = 0) { Send(finger, TouchPhase::Ended, p); }
  void Tap(Vector2 p) {
    Press(p);
    Release(p);
  }
  void Send(int finger, TouchPhase phase, Vector2 p) {
    Input::InjectPointer(finger, phase, p);
    Step(1);
  }
  void Key(KeyCode k, bool down) {
    Input::InjectKey(k, down);
    Step(1);
  }
  void Type(const std::string& utf8) {
    Input::InjectText(utf8);
    Step(1);
  }
  template <typename T>
  T* Get(const char* name) {
    return GameObject::Find(name)->GetComponent<T>();
  }
  std::vector<std::string>& Calls() { return probe->calls; }

  UiProbe* probe = nullptr;
  const Vector2 a{440, 360}, b{840, 360}, centre{640, 360};
};

using Seen = std::vector<std::string>;

TEST_F(PointerTest, AClickNeedsTheReleaseOverTheButtonThatTookThePress) {
  Load();
  Tap(a);
  // Pressed on A, released on B: neither clicks.
  Press(a);
  MoveTo(b);
  Release(b);
  // Out and back in before the release still clicks.
  Press(a);
  MoveTo(centre);
  MoveTo(a);
  Release(a);
  // A press that began elsewhere never clicks A.
  Press(centre);
  MoveTo(a);
  Release(a);
  EXPECT_EQ(Calls(), (Seen{"Click", "Click"}));
}

TEST_F(PointerTest, OnlyVisibleInteractableControlsOnTopTakePointers) {
  Load();
  auto* buttonB = Get<Button>("B");
  buttonB->interactable = false;
  Tap(b);
  EXPECT_EQ(Get<UiImage>("B")->tint, Button::kDisabledTint);

  // The modal panel's backdrop covers A; only its own button answers.
  GameObject* modal = GameObject::Find("Canvas")->transform()->Find("Modal")->gameObject();
  modal->SetActive(true);
  Tap(a);
  Tap(centre);
  modal->SetActive(false);
  Tap(a);
  // A hidden button, and one whose image is off, receive nothing.
  GameObject::Find("A")->SetActive(false);
  Tap(a);
  buttonB->interactable = true;
  Get<UiImage>("B")->SetEnabled(false);
  Tap(b);
  EXPECT_EQ(Calls(), (Seen{"ClickString:ok", "Click"}));
}

TEST_F(PointerTest, TwoFingersWorkTwoControlsAndADragStaysWithItsControl) {
  Load();
  Press({540, 160}, 0);  // the slider's left end: value 0, no change
  Press(b, 1);
  Press({640, 560}, 2);   // the pad
  MoveTo({690, 420}, 0);  // far off the slider: it still follows this finger (7.5 rounds to 8)
  MoveTo({600, 600}, 2);  // the pad's drag stays with its own finger
  Release(b, 1);
  Release({600, 600}, 2);
  Release({690, 420}, 0);
  EXPECT_EQ(Calls(), (Seen{"Pointer:2@640,560", "Slide:8", "Pointer:2@600,600", "ClickInt:3", "Pointer:2@600,600"}));
  EXPECT_EQ(Get<Slider>("Volume")->value(), 8);
}

TEST_F(PointerTest, SettingASliderFromItsOwnHandlerDoesNotReenterIt) {
  Load();
  auto* slider = Get<Slider>("Volume");
  slider->SetValue(3.4f);  // whole numbers
  slider->SetValue(20);    // clamped to the maximum
  slider->SetValue(10);    // unchanged: no event
  slider->SetValueWithoutNotify(5);
  EXPECT_EQ(slider->value(), 5);

  int heard = 0;
  auto token = slider->onValueChanged.AddListener(probe, [&](float) {
    ++heard;
    slider->SetValue(1);  // quietly
  });
  slider->SetValue(6);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(slider->value(), 1);
  slider->onValueChanged.RemoveListener(token);
  slider->SetValue(2);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(Calls(), (Seen{"Slide:3", "Slide:10", "Slide:6", "Slide:2"}));
}

TEST_F(PointerTest, PointerHandlersReadTheEventTheyAreBoundTo) {
  Load();
  std::vector<Vector2> deltas;
  Get<EventTrigger>("Pad")->onDrag.AddListener(probe, [&](PointerEventData& e) { deltas.push_back(e.delta); });
  Press({640, 560});
  MoveTo({645, 562});  // no threshold before the drag
  MoveTo({700, 700});  // off the pad: the drag stays
  Release({700, 700});
  EXPECT_EQ(Calls(), (Seen{"Pointer:0@640,560", "Pointer:0@645,562", "Pointer:0@700,700", "Pointer:0@700,700"}));
  EXPECT_EQ(deltas, (std::vector<Vector2>{{5, 2}, {55, 138}}));
  EXPECT_EQ(PointerEventData::Current(), nullptr);
}

// A listener belongs to its owner: once that object is destroyed the button
// drops it instead of calling into it; a listener with no owner is refused.
TEST_F(PointerTest, AListenerWhoseOwnerIsDestroyedIsDropped) {
  Load();
  auto* button = Get<Button>("A");
  auto* panel = GameObject::Create("Panel")->AddComponent<UiProbe>();
  button->onClick.AddListener(panel, [this, panel] {
    panel->calls.push_back("panel");  // would write into a destroyed probe
    Calls().push_back("panel");
  });
  Tap(a);
  Destroy(panel->gameObject());
  Step();
  Tap(a);
  LogCapture log;
  EXPECT_EQ(button->onClick.AddListener(nullptr, [this] { Calls().push_back("no owner"); }), 0u);
  Tap(a);
  EXPECT_EQ(Calls(), (Seen{"Click", "panel", "Click", "Click"}));
  EXPECT_FALSE(button->onClick.HasListeners());
  EXPECT_TRUE(log.Contains("UiEvent::AddListener: no owner"));
}

TEST_F(PointerTest, AuthoredArgumentsAndRunTimeListenersRunInOrder) {
  Load();
  auto* button = Get<Button>("Args");
  int extra = 0;
  auto token = button->onClick.AddListener(probe, [&] {
    ++extra;
    Calls().push_back("listener");
  });
  Tap({240, 560});
  button->onClick.RemoveListener(token);
  Tap({240, 560});
  EXPECT_EQ(extra, 1);
  const Seen once = {"Click", "ClickInt:0", "ClickFloat:2.5", "ClickString:hi", "ClickBool:false", "Slide:0"};
  Seen expected = once;
  expected.push_back("listener");
  expected.insert(expected.end(), once.begin(), once.end());
  EXPECT_EQ(Calls(), expected);
}

TEST_F(PointerTest, AFocusedFieldTakesTypedTextUntilReturn) {
  Load();
  auto* field = Get<InputField>("Name");
  Type("x");  // not focused yet
  EXPECT_FALSE(Input::textEntry());
  Tap({240, 160});
  EXPECT_TRUE(field->isFocused());
  EXPECT_TRUE(Input::textEntry());
  Key(KeyCode::A, true);  // a key without text types nothing
  Key(KeyCode::A, false);
  EXPECT_EQ(field->text, "");
  Type("Zoë Ñandú");
  EXPECT_EQ(field->text, "Zoë Ñandú");
  EXPECT_EQ(Get<Text>("Typed")->text, "Zoë Ñandú");
  Key(KeyCode::Backspace, true);
  Key(KeyCode::Backspace, false);
  EXPECT_EQ(field->text, "Zoë Ñand") << "the last character goes whole";
  Key(KeyCode::Return, true);
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(Input::textEntry());
  EXPECT_EQ(Calls(), (Seen{"ClickString:Zoë Ñand"}));

  // A press elsewhere also ends the entry.
  Tap({240, 160});
  Tap(a);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(Calls(), (Seen{"ClickString:Zoë Ñand", "ClickString:Zoë Ñand", "Click"}));
}

TEST_F(PointerTest, TypingWithinOneFrameKeepsItsOrderAndTheLimitCountsCharacters) {
  Load();
  auto* field = Get<InputField>("Name");
  field->characterLimit = 4;
  Tap({240, 160});
  Input::InjectText("ñü");
  Input::InjectKey(KeyCode::Backspace, true);
  Input::InjectText("éàö");  // one more than the limit
  Input::InjectKey(KeyCode::Return, true);
  Input::InjectText("late");  // after the entry ended
  Step();
  EXPECT_EQ(field->text, "ñéàö");
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(Calls(), (Seen{"ClickString:ñéàö"}));
}

TEST_F(PointerTest, EscapeEndsTheEntryAfterTheTextOfItsFrame) {
  Load();
  auto* field = Get<InputField>("Name");
  Tap({240, 160});
  Input::InjectText("Zoë");
  Key(KeyCode::Escape, true);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(Calls(), (Seen{"ClickString:Zoë"}));
}

TEST_F(PointerTest, WorldCanvasesTakePointersBelowTheScreenCanvas) {
  // Camera 10 units high: 72 pixels a unit. The sign's button is one unit
  // square at x = 2, so (784, 360) on screen; a screen button covers its middle.
  Load(R"({"objects": [
    {"id": 99, "name": "Probe", "components": [{"type": "UiProbe"}]},
    {"id": 2, "name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"id": 3, "name": "Sign", "position": [2, 0, 0], "scale": [0.01, 0.01, 1], "components": [
      {"type": "RectTransform"}, {"type": "Canvas", "renderMode": 1}], "children": [
      {"id": 4, "name": "Enter", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": 99, "method": "ClickBool", "bool": true}]}]}]},
    {"id": 1, "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"id": 5, "name": "Over", "components": [{"type": "RectTransform", "anchoredPosition": [144, 0],
        "sizeDelta": [40, 40]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": 99, "method": "Click"}]}]}]}
  ]})");
  Vector2 at = Get<RectTransform>("Enter")->ScreenPosition();
  EXPECT_NEAR(at.x, 784, 1e-3f);
  EXPECT_NEAR(at.y, 360, 1e-3f);
  Tap({784, 360});
  Tap({815, 390});
  Tap({830, 360});  // beyond the sign
  EXPECT_EQ(Calls(), (Seen{"Click", "ClickBool:true"}));
}

TEST_F(PointerTest, CanvasesOnTopTakePointersFirstAndACanvasInsideAnotherIsHiddenWithIt) {
  // "Over" is enabled first but sorts above "Hud" (scale 2 from 640 x 360),
  // whose "Under" button it covers at (440, 360). "Panel" is a canvas inside
  // the Hud at 100 Hud units right of the centre: (840, 360) on screen.
  Load(R"({"objects": [
    {"id": 99, "name": "Probe", "components": [{"type": "UiProbe"}]},
    {"id": 1, "name": "Over", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 1}],
     "children": [{"id": 2, "name": "Cover", "components": [
      {"type": "RectTransform", "anchoredPosition": [-200, 0]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": 99, "method": "ClickInt", "int": 1}]}]}]},
    {"id": 3, "name": "Hud", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
      {"type": "CanvasScaler", "referenceResolution": [640, 360]}], "children": [
      {"id": 4, "name": "Under", "components": [
        {"type": "RectTransform", "anchoredPosition": [-100, 0], "sizeDelta": [50, 50]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": 99, "method": "ClickInt", "int": 0}]}]},
      {"id": 5, "name": "Panel", "components": [
        {"type": "RectTransform", "anchoredPosition": [100, 0], "sizeDelta": [60, 60]}, {"type": "Canvas"}],
       "children": [{"id": 6, "name": "Inner", "components": [
        {"type": "RectTransform", "sizeDelta": [40, 40]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": 99, "method": "Click"}]}]}]}]}
  ]})");
  const Vector2 inner{840, 360};
  EXPECT_EQ(Get<RectTransform>("Inner")->ScreenPosition(), inner);
  EXPECT_EQ(Get<RectTransform>("Panel")->transform()->localScale(), Vector3::one());
  Tap({440, 360});
  Tap(inner);
  // A switched-off canvas hides what it holds, and so does one above it.
  auto* panel = Get<Canvas>("Panel");
  panel->SetEnabled(false);
  Tap(inner);
  panel->SetEnabled(true);
  Get<Canvas>("Hud")->SetEnabled(false);
  Tap(inner);
  Tap({440, 360});
  EXPECT_EQ(Calls(), (Seen{"ClickInt:1", "Click", "ClickInt:1"}));
}

// A button bound to a method that returns a routine starts it on the target's
// behaviour, so it runs past its first wait.
TEST_F(PointerTest, AButtonBoundToARoutineStartsIt) {
  Load(R"({"objects": [
    {"id": 99, "name": "Probe", "components": [{"type": "UiProbe"}]},
    {"id": 1, "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"id": 10, "name": "Go", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": 99, "method": "Flash", "string": "go"}]}]}]}]})");
  Tap(centre);
  EXPECT_EQ(Calls(), (Seen{"Flash:go"}));
  Step(1);
  EXPECT_EQ(Calls(), (Seen{"Flash:go", "Flashed:go"}));
}

TEST_F(PointerTest, AScrollListOfTemplateRowsScrollsByDragAndClicksByTap) {
  // A 300 x 200 view at the centre (top at y 460); rows of 60 made from a template.
  Application::SetContentDirectory(FixturePath("ui"));
  Load(R"({"objects": [
    {"id": 99, "name": "Probe", "components": [{"type": "UiProbe"}]},
    {"id": 1, "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"id": 2, "name": "List", "components": [{"type": "RectTransform", "sizeDelta": [300, 200]}, {"type": "Image"},
        {"type": "ScrollRect", "content": 3}], "children": [
        {"id": 3, "name": "Content", "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
          {"type": "VerticalLayoutGroup"}]},
        {"id": 4, "name": "Other", "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
           "sizeDelta": [0, 400]}]}]}]}
  ]})");
  GameObject* row = Assets::Load<GameObject>("ui_row");
  ASSERT_NE(row, nullptr);
  for (int i = 0; i < 5; ++i) {
    GameObject* r = Instantiate(row, GameObject::Find("Content")->transform());
    r->GetComponent<Button>()->onClick.AddListener(probe, [this, i] { Calls().push_back("Row:" + std::to_string(i)); });
  }
  Step(1);
  auto* scroll = Get<ScrollRect>("List");
  auto* content = Get<RectTransform>("Content");
  EXPECT_EQ(content->size().y, 300);
  EXPECT_EQ(scroll->verticalNormalizedPosition(), 1);

  Tap({640, 230});  // the fourth row lies below the view: clipped, it takes nothing
  Tap({640, 370});  // the second row
  // A drag that starts on a row scrolls the list and clicks nothing.
  Press({640, 370});
  MoveTo({640, 375});
  MoveTo({640, 420});
  Release({640, 420});
  EXPECT_EQ(Calls(), (Seen{"Row:1"}));
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
  // Past the end the list stops with its last row at the bottom of the view.
  Press({640, 300});
  MoveTo({640, 700});
  Release({640, 700});
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
  Tap({640, 290});  // the last row now sits from y 260 to 320
  EXPECT_EQ(Calls().back(), "Row:4");

  // A new content rect takes over the dragging.
  RectTransform* other = Get<RectTransform>("Other");
  scroll->content = other;
  Vector2 before = content->anchoredPosition();
  Press({640, 300});
  MoveTo({640, 380});
  Release({640, 380});
  EXPECT_EQ(content->anchoredPosition(), before);
  EXPECT_NEAR(other->anchoredPosition().y, 80, 1e-3f);
}

}  // namespace
}  // namespace engine::test
