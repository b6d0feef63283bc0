// The levels as a player plays them: the real `game` executable replays a
// route recorded with the route driver (tests/fixtures/play/routes), from a
// fresh save folder holding slot "0", past its first-play guide, whose
// scene-entry record marks the level's start side. Each section asserts from
// the state dump and the store that the hero reached the next scene, that the
// boss is recorded for its scene, and that the missions counted.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/save/BossData.h"
#include "core/save/DataManager.h"
#include "core/save/LoadSceneData.h"
#include "core/save/SaveGame.h"
#include "core/save/SaveJson.h"
#include "core/save/TypeDutyManager.h"
#include "core/save/UIItemData.h"
#include "core/save/UIResourcesData.h"
#include "engine/store/Preferences.h"

namespace {

namespace fs = std::filesystem;
using game::TypeResourcesDuty;
using game::TypeResourcesItemData;
using game::TypeResourcesKey;
using game::TypeResourcesScenes;
using nlohmann::json;

class LevelRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / "game-level-tests" / std::to_string(getpid()) /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  // Slot "0", past its guide, entering `scene` at its start side, through
  // the store's own operations (as the route driver plants it).
  void PlantStartSide(TypeResourcesScenes scene) {
    engine::Preferences::Open(dir.string());
    {
      game::DataManager store;
      store.SaveDataSlot("0");
      store.EndStart();
      game::LoadSceneData entries;
      entries.Update(scene, true, true);
      game::SaveGame::SaveData(game::SaveJson::Write(entries), store.KeyFor(TypeResourcesKey::Key_LoadScene), false);
    }
    engine::Preferences::Close();
  }

  // Replays the route's input for `frames`; the last scene of the dump.
  json Replay(const std::string& scene, const std::string& route, int frames) {
    const std::string dump = (dir / "state.json").string(), logFile = (dir / "log.txt").string();
    std::ostringstream cmd;
    cmd << "HOME=" << dir << " XDG_DATA_HOME=" << dir << " " << GAME_RUNNER << " --headless --scene " << scene
        << " --fixed-clock --seed 1 --save-dir " << dir << " --frames " << frames
        << " --input " GAME_FIXTURE_DIR "/play/routes/" << route << " --dump-state " << dump << " >" << logFile
        << " 2>&1";
    const int status = std::system(cmd.str().c_str());
    std::ifstream logIn(logFile);
    const std::string log{std::istreambuf_iterator<char>(logIn), {}};
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    const json scenes = json::parse(std::ifstream(dump));
    return scenes.back();
  }

  template <typename T>
  std::optional<T> Stored(TypeResourcesKey key) {
    engine::Preferences::Open(dir.string());
    game::DataManager keys;
    keys.slot = "0";
    const auto text = game::SaveGame::LoadData(keys.KeyFor(key));
    engine::Preferences::Close();
    if (!text) return std::nullopt;
    return game::SaveJson::Read<T>(*text);
  }

  // A mission's progress against its target, or none when it is not held.
  std::optional<std::pair<int, int>> Duty(TypeResourcesDuty type) {
    const auto duties = Stored<game::TypeDutyManager>(TypeResourcesKey::Key_Duty);
    if (!duties) return std::nullopt;
    for (const auto& d : duties->typeResourcesDuties)
      if (d.typeResourcesDuty == type) return std::pair{d.process, d.processMax};
    return std::nullopt;
  }

  int Held(TypeResourcesItemData item) {
    const auto items = Stored<game::UIItemData>(TypeResourcesKey::Key_Item);
    if (!items) return 0;
    for (const auto& tab : items->listItemDatas)
      for (const auto& e : tab.elementTypeResourcesItemData)
        if (e.typeResourcesItemData == item) return e.count;
    return 0;
  }

  static bool Holds(const std::vector<TypeResourcesScenes>& scenes, TypeResourcesScenes scene) {
    return std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
  }

  fs::path dir;
};

// ---- Forest ----

constexpr int kForestFrames = 8926;  // the route's end: Swamp loaded

// The first entry opens the forest's two missions before any fight; the
// whole road then runs past the goblins (a hide each), the three stones, the
// gate and the guardian, and out of its arena into the swamp.
TEST_F(LevelRunTest, ForestRunsFromItsStartSideThroughTheGuardianToTheSwamp) {
  PlantStartSide(TypeResourcesScenes::Forest);
  {
    const json d = Replay("Forest", "Forest.input", 240);
    ASSERT_EQ(d["scene"], "Forest");
    const auto scenes = Stored<game::BossData>(TypeResourcesKey::Key_DutyScene);
    ASSERT_TRUE(scenes);
    EXPECT_TRUE(Holds(scenes->typeResourcesScenes, TypeResourcesScenes::Forest)) << "opened on the first entry";
    EXPECT_EQ(Duty(TypeResourcesDuty::Duty_Destroy_The_Boss_Forest), (std::pair{0, 1})) << "open before the fight";
    EXPECT_EQ(Duty(TypeResourcesDuty::Duty_Collection_Leather), (std::pair{0, 6}));
  }
  fs::remove_all(dir);
  fs::create_directories(dir);
  PlantStartSide(TypeResourcesScenes::Forest);
  const json d = Replay("Forest", "Forest.input", kForestFrames);
  EXPECT_EQ(d["scene"], "Swamp") << "the hero left through the arena's exit";

  const auto bosses = Stored<game::BossData>(TypeResourcesKey::Key_BossData);
  ASSERT_TRUE(bosses);
  EXPECT_EQ(bosses->typeResourcesScenes, std::vector<TypeResourcesScenes>{TypeResourcesScenes::Forest});
  EXPECT_EQ(Duty(TypeResourcesDuty::Duty_Destroy_The_Boss_Forest), (std::pair{1, 1}));
  const auto leather = Duty(TypeResourcesDuty::Duty_Collection_Leather);
  ASSERT_TRUE(leather);
  EXPECT_GE(leather->first, 6) << "six goblins, a hide each";
  EXPECT_GE(Held(TypeResourcesItemData::ItemLeather), 6);
  EXPECT_EQ(Held(TypeResourcesItemData::ItemStone), 0) << "the gate took the three stones";
  const auto resources = Stored<game::UIResourcesData>(TypeResourcesKey::Key_Resources);
  ASSERT_TRUE(resources);
  EXPECT_GE(resources->gold - game::UIResourcesData{}.gold, 9 + 20) << "the guardian's loot and the road's drops";
}

}  // namespace
