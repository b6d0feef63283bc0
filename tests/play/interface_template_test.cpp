// The interface canvas as the gameplay scenes place it: counters and bars
// wired to the store, the screen fitting, the toasts and the on-screen
// controls, which belong to level play.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "core/services/DescriptionManager.h"
#include "core/services/ResourcesUIManager.h"
#include "core/services/SafeArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;
using Item = TypeResourcesItem;
using Kind = TypeResourcesDescription;

// Key of the store record that the gold counter's test plants before its scene loads.
constexpr TypeResourcesKey kResources = TypeResourcesKey::Key_Resources;

class InterfaceTest : public PlayTest {};

// The interface template as a gameplay scene places it.
TEST_F(InterfaceTest, InterfaceTemplateShowsTheStoredGoldAndWiresBothBars) {
  UIResourcesData stored;
  stored.gold = 250;
  // The record has to be in the store before the scene loads, so that the label's 250 comes from
  // saved data rather than from a later update.
  PlantRecord(kResources, stored);
  // The capture starts ahead of the load, so errors logged while the template is built or in its
  // first frame count too.
  LogCapture log;
  LoadSceneJson(kStoreAndInterface, "Level");
  Step(1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  ResourcesUIManager* counters = ResourcesUIManager::Instance();
  ASSERT_NE(counters, nullptr);
  EXPECT_NE(SafeArea::Instance(), nullptr);
  EXPECT_NE(DescriptionManager::Instance(), nullptr);
  Transform* canvas = GameObject::Find("UICanvas")->transform();
  EXPECT_EQ(canvas->Find("safe/Top/Status/Gold/GoldText")->gameObject()->GetComponent<Text>()->text, "250");

  // The two fills differ on purpose: with 0.6 and 0.3 a pair of swapped bars would fail both value
  // checks.
  counters->SetResourcesItem(Item::HP, -1, 0.6f);
  counters->SetResourcesItem(Item::Mana, -1, 0.3f);
  Slider* hp = canvas->Find("safe/Top/Status/Bars/HPBar")->gameObject()->GetComponent<Slider>();
  Slider* mana = canvas->Find("safe/Top/Status/Bars/ManaBar")->gameObject()->GetComponent<Slider>();
  EXPECT_FLOAT_EQ(hp->value(), 0.6f);
  EXPECT_FLOAT_EQ(mana->value(), 0.3f);
  // The bars are sliders used as displays, so a touch must not be able to drag them.
  EXPECT_FALSE(hp->interactable);
  EXPECT_FALSE(mana->interactable);
  // The value must also reach the picture: the fill's right anchor stands at 0.6 of its parent's
  // width.
  EXPECT_FLOAT_EQ(hp->fillRect->anchorMax().x, 0.6f);
  EXPECT_NE(canvas->Find("safe/Controls"), nullptr) << "the place of the on-screen controls";
}

TEST_F(InterfaceTest, TheToastOfTheInterfaceFadesOutBeforeItIsDestroyed) {
  LoadSceneJson(kStoreAndInterface, "Level");
  Step(1);
  DescriptionManager* toasts = DescriptionManager::Instance();
  ASSERT_NE(toasts, nullptr);
  toasts->SpawnDescription(Kind::NotEnoughGold);
  Transform* root = toasts->transform();
  ASSERT_EQ(root->children().size(), 1u);
  Text* label = root->children()[0]->gameObject()->GetComponent<Text>();
  EXPECT_EQ(label->text, "Not enough gold");
  // Starting at -1 keeps the final alpha check from passing if the loop never runs.
  float lastAlpha = -1, peak = 0;
  int frames = 0;
  // The alpha is read before the step because that step may destroy the label. The loop tests for
  // children first, so the label is not touched once it is gone, and 600 frames bound the wait.
  for (; frames < 600 && !root->children().empty(); ++frames) {
    lastAlpha = label->color.a;
    peak = std::max(peak, lastAlpha);
    Step(1);
  }
  EXPECT_TRUE(root->children().empty()) << "destroyed";
  EXPECT_FLOAT_EQ(peak, 1) << "fully shown on the way";
  EXPECT_EQ(lastAlpha, 0) << "faded out";
}

// The interface template as the scenes place it (reference 1280 x 720,
// matching the height): the canvas scale is the scaler's factor, and on a
// wide screen the status group keeps its size inside the shrunk safe area.
struct TemplateScreen {
  int width, height;
  // The bar is the expected width of the Left rect, in canvas units, and safeScale is the factor
  // the safe area applies to its content.
  float canvasScale, bar, safeScale;
};

// GoogleTest finds this by argument lookup and prints the screen size in a failure instead of raw
// bytes.
void PrintTo(const TemplateScreen& s, std::ostream* os) { *os << s.width << " x " << s.height; }

class InterfaceTemplateTest : public PlayTest, public ::testing::WithParamInterface<TemplateScreen> {
 protected:
  void SetUp() override {
    // The screen size goes into the options before the base set-up runs, since that is where the
    // play environment is prepared.
    options.width = GetParam().width;
    options.height = GetParam().height;
    PlayTest::SetUp();
  }
};

TEST_P(InterfaceTemplateTest, FitsAndReportsItsScales) {
  const TemplateScreen& s = GetParam();
  LoadSceneJson(kStoreAndInterface, "Level");
  Step(1);
  SafeArea* area = SafeArea::Instance();
  ASSERT_NE(area, nullptr);
  EXPECT_NEAR(area->ScaleCanvas(), s.canvasScale, 1e-5f);
  EXPECT_NEAR(area->ScaleSafeArea(), s.safeScale, 1e-5f);
  Transform* canvas = GameObject::Find("UICanvas")->transform();
  EXPECT_NEAR(canvas->Find("Left")->gameObject()->GetComponent<RectTransform>()->sizeDelta().x, s.bar, 1e-3f);
  // The group undoes the safe area's shrinking: at 2400 x 1000 the area is scaled by 1 / 1.2, so
  // the group's own scale must be 1.2 for the product to be 1.
  EXPECT_NEAR(canvas->Find("safe/Top/Status")->localScale().x * s.safeScale, 1, 1e-5f);
}

// The first two screens share the reference's shape, so they need no bar and only the canvas
// factor doubles. The third gives 1000 / 720, about 1.389, from its height alone. The generated
// names, such as 2400x1000, must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Screens, InterfaceTemplateTest,
                         ::testing::Values(TemplateScreen{1280, 720, 1, 0, 1}, TemplateScreen{2560, 1440, 2, 0, 1},
                                           TemplateScreen{2400, 1000, 1000 / 720.0f, 128, 1 / 1.2f}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" +
                                                       std::to_string(info.param.height); });

}  // namespace
}  // namespace game::test
