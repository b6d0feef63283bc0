// The grid layout: active children in rows of `columns` cells from the top
// left, hidden ones skipped, and the rect grown to hold the rows.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

namespace engine::test {
namespace {

class GridLayoutTest : public EngineTest {};

TEST_F(GridLayoutTest, ActiveCellsFillRowsFromTheTopLeftAndTheContentHoldsThem) {
  ASSERT_NE(LoadSceneJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform", "sizeDelta": [400, 300]}, {"type": "Canvas"}],
    "children": [{"name": "Grid", "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
      {"type": "GridLayoutGroup", "padding": {"left": 10, "top": 5, "bottom": 5}, "cellSize": [100, 50], "spacing": [10, 4], "columns": 3}],
      "children": [
        {"name": "A", "components": [{"type": "RectTransform"}]},
        {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}]},
        {"name": "B", "components": [{"type": "RectTransform"}]},
        {"name": "C", "components": [{"type": "RectTransform"}]},
        {"name": "D", "components": [{"type": "RectTransform"}]}]}]}]})"),
            nullptr);
  Step(1);
  struct Cell {
    const char* name;
    Vector2 at;  // the anchored position of its centre
  };
  const Cell cells[] = {{"A", {60, -30}}, {"B", {170, -30}}, {"C", {280, -30}}, {"D", {60, -84}}};
  for (const Cell& c : cells) {
    auto* rt = GameObject::Find(c.name)->GetComponent<RectTransform>();
    EXPECT_EQ(rt->anchoredPosition(), c.at) << c.name;
    EXPECT_EQ(rt->sizeDelta(), (Vector2{100, 50})) << c.name;
  }
  EXPECT_FLOAT_EQ(GameObject::Find("Grid")->GetComponent<RectTransform>()->sizeDelta().y, 5 + 50 + 4 + 50 + 5);
}

}  // namespace
}  // namespace engine::test
