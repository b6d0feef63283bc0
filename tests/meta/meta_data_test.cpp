// Authored mission and shop data that could never work is refused at load
// with an error naming the file, the object and the field.
#include <filesystem>
#include <fstream>

#include "engine/data/Assets.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "meta/missions/SODutyManager.h"
#include "meta/panels/SOShopItem.h"
#include "tests/meta/MetaTest.h"

namespace game::test {
namespace {

using namespace engine;
namespace fs = std::filesystem;

// Each test gets its own small content tree under saveDir, and SetUp points the application at it,
// so assets, templates and scenes resolve against the files written here. A test adds a broken
// file or scene and then looks for the expected text in the load error.
class MetaDataTest : public MetaTest {
 protected:
  void SetUp() override {
    MetaTest::SetUp();
    content = fs::path(saveDir) / "content";
    // Both folders must exist before WriteFile is used: an ofstream creates no directories, and a
    // failed open would drop the text silently.
    fs::create_directories(content / "assets");
    fs::create_directories(content / "templates");
    std::ofstream(content / "build.json") << R"({"scenes": []})";
    Application::SetContentDirectory(content.string());
    // A valid mission of group 20. The manager cases below list it, so whether they load depends
    // on nodeScenes and not on the mission itself.
    WriteFile("assets/SODuty_Valley.json",
              R"({"type": "SODuty", "typeResourcesSceneDuty": 20, "typeResourcesDuty": 30, "process": 3})");
    WriteFile("assets/SOShopManager_Empty.json", R"({"type": "SOShopManager", "typeResourcesUIItem": 10})");
    // Two different cell types on one template, which count together as 2 cells; NoCell below has
    // only a RectTransform and counts 0.
    WriteFile("templates/TwoCells.json",
              R"({"name": "TwoCells", "components": [{"type": "UIChestItem"}, {"type": "UIShopItem"}]})");
    WriteFile("templates/NoCell.json", R"({"name": "NoCell", "components": [{"type": "RectTransform"}]})");
  }
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // next load reads it.
  void WriteFile(const std::string& path, const std::string& text) { std::ofstream(content / path) << text; }
  // Loading through the base type lets one helper serve every asset kind. EXPECT is used because
  // ASSERT cannot return from a function that yields a value.
  std::string AssetError(const std::string& name) {
    std::string error;
    EXPECT_EQ(Assets::Load<ScriptableObject>(name, &error), nullptr) << name << " loaded";
    return error;
  }
  std::vector<std::string> SceneErrors(const std::string& json) {
    return SceneLoadErrors(json);
  }
  fs::path content;
};

TEST_F(MetaDataTest, AssetsThatCouldNeverWorkAreRefused) {
  struct Case {
    const char* name;
    const char* json;
    const char* says;
  };
  // In SODuty_NoPay the first reward, with count 5, is valid and the second, with count 0, is not,
  // so the message has to name index 1.
  const Case cases[] = {
      {"SODutyManager_NoNode", R"({"type": "SODutyManager", "sODutys": ["SODuty_Valley"]})",
       "SODutyManager_NoNode.json: SODutyManager.sODutys[0]: 'SODuty_Valley' is listed under group 20, which no entry "
       "of nodeScenes names"},
      {"SODuty_Zero", R"({"type": "SODuty", "typeResourcesSceneDuty": 20, "process": 0})",
       "SODuty_Zero.json: SODuty.process: the target must be 1 or more"},
      {"SODuty_NoPay",
       R"({"type": "SODuty", "process": 2, "dutyItemInfors": [{"count": 5}, {"typeResourcesItemData": 420, "count": 0}]})",
       "SODuty_NoPay.json: SODuty.dutyItemInfors[1].count: a reward pays 1 or more"},
      {"SOShopItem_Negative", R"({"type": "SOShopItem", "typeResourcesItemData": 10, "gold": -5})",
       "SOShopItem_Negative.json: SOShopItem.gold: a price cannot be negative"},
  };
  for (const Case& c : cases) {
    WriteFile(std::string("assets/") + c.name + ".json", c.json);
    const std::string error = AssetError(c.name);
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
  }
  // The counterpart of SODutyManager_NoNode: the same mission list, but an entry now names group
  // 20, so it must load.
  WriteFile("assets/SODutyManager_Named.json",
            R"({"type": "SODutyManager", "sODutys": ["SODuty_Valley"], "nodeScenes": [{"typeResourcesSceneDuty": 20, "typeResourcesScenes": 20}]})");
  EXPECT_NE(Assets::Load<SODutyManager>("SODutyManager_Named"), nullptr);
}

TEST_F(MetaDataTest, TabsWithoutTheirPartsOrWithoutExactlyOneCellAreRefused) {
  struct Case {
    const char* what;
    const char* tab;
    const char* says;
  };
  // Content id 2 is the child object of the scene built below. The first two cases also use
  // NoCell, so a tab can have more than one fault.
  const Case cases[] = {
      {"no content", R"({"sOShopManager": "SOShopManager_Empty", "gameObjectItemDefault": "NoCell"})",
       "Bag.UIChest.listElementItems[0].gameObjectContent: the tab has no content area"},
      {"no table", R"({"gameObjectContent": 2, "gameObjectItemDefault": "NoCell"})",
       "Bag.UIChest.listElementItems[0].sOShopManager: the tab has no table"},
      {"no template", R"({"gameObjectContent": 2, "sOShopManager": "SOShopManager_Empty"})",
       "Bag.UIChest.listElementItems[0].gameObjectItemDefault: the tab has no cell template"},
      {"no cell", R"({"gameObjectContent": 2, "sOShopManager": "SOShopManager_Empty", "gameObjectItemDefault": "NoCell"})",
       "Bag.UIChest.listElementItems[0].gameObjectItemDefault: the cell template 'NoCell' carries 0 cells"},
      {"two cells",
       R"({"gameObjectContent": 2, "sOShopManager": "SOShopManager_Empty", "gameObjectItemDefault": "TwoCells"})",
       "the cell template 'TwoCells' carries 2 cells; it must carry exactly one"},
  };
  for (const Case& c : cases) {
    // The tab is the only list element, hence index 0 in the messages. Bag is inactive, yet its
    // data must still be refused.
    const auto errors = SceneErrors(std::string(R"({"objects": [{"id": 1, "name": "Bag", "active": false, "components": [{"type": "UIChest", "listElementItems": [)") +
                                    c.tab + R"(]}], "children": [{"id": 2, "name": "Content"}]}]})");
    // Any of the errors may match, since the expected one need not come first.
    bool found = false;
    for (const auto& e : errors) found = found || e.find(c.says) != std::string::npos;
    EXPECT_TRUE(found) << c.what << ": " << (errors.empty() ? "no error" : errors.front());
  }
}

}  // namespace
}  // namespace game::test
