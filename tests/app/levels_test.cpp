// The levels as a player plays them: for each scene, the real `game` executable
// replays the route recorded by tools/route-driver (fixed clock, the route's
// seed) from a fresh save folder planted as the route plants it, and the test
// reads the state dump and the device store at the end: the hero arrived in the
// next scene, a boss scene's boss is recorded as beaten, the missions counted.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "core/save/BossData.h"
#include "core/save/DataManager.h"
#include "core/save/LoadSceneData.h"
#include "core/save/SaveGame.h"
#include "core/save/SaveJson.h"
#include "core/save/TypeDutyManager.h"
#include "core/save/UIItemData.h"
#include "engine/store/Preferences.h"

namespace {

namespace fs = std::filesystem;
using game::TypeResourcesDuty;
using game::TypeResourcesScenes;
using nlohmann::json;

class LevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / "game-levels-tests" / std::to_string(getpid()) /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  // Slot "0", past its first-play guide, its scene-entry record marking the
  // scene's start side: what a route's "plant" writes.
  void PlantStart(TypeResourcesScenes scene) {
    engine::Preferences::Open(dir.string());
    {
      game::DataManager store;
      store.slot = game::DataManager::kSlotPlaceholder;
      store.SaveDataSlot("0");
      store.EndStart();
      game::LoadSceneData entry;
      entry.Update(scene, true, true);
      game::SaveGame::SaveData(game::SaveJson::Write(entry), store.KeyFor(game::TypeResourcesKey::Key_LoadScene), false);
    }
    engine::Preferences::Save();
    engine::Preferences::Close();
  }

  // Replays tests/fixtures/play/routes/<route>.input on `scene`; the dumped scene.
  json Replay(const std::string& scene, const std::string& route, int frames) {
    const std::string dump = (dir / "state.json").string();
    const std::string logFile = (dir / "log.txt").string();
    std::ostringstream cmd;
    cmd << "HOME=" << dir << " XDG_DATA_HOME=" << dir << " " << GAME_RUNNER << " --headless --scene " << scene
        << " --fixed-clock --seed 1 --save-dir " << dir << " --frames " << frames
        << " --input " GAME_FIXTURE_DIR "/play/routes/" << route << ".input --dump-state " << dump << " >" << logFile
        << " 2>&1";
    const int status = std::system(cmd.str().c_str());
    std::ifstream logIn(logFile);
    log.assign(std::istreambuf_iterator<char>(logIn), {});
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    const json scenes = json::parse(std::ifstream(dump));
    EXPECT_EQ(scenes.size(), 1u);
    return scenes.at(0);
  }

  template <typename T>
  std::optional<T> Stored(const std::string& key) {
    engine::Preferences::Open(dir.string());
    auto text = game::SaveGame::LoadData(key);
    engine::Preferences::Close();
    if (!text) return std::nullopt;
    return game::SaveJson::Read<T>(*text);
  }

  static const json& Object(const json& scene, const std::string& path) {
    for (const auto& o : scene["objects"])
      if (o["path"] == path) return o;
    throw std::runtime_error("no " + path + " in the dump");
  }

  // The progress of the slot's mission of that kind, or -1 without one.
  int Progress(TypeResourcesDuty kind) {
    const auto duties = Stored<game::TypeDutyManager>("Key_Duty0");
    if (!duties) return -1;
    for (const auto& d : duties->typeResourcesDuties)
      if (d.typeResourcesDuty == kind) return d.process;
    return -1;
  }

  fs::path dir;
  std::string log;
};

// ---- Swamp ----

// The recorded road through the marsh: bats, brood sacs and skeletons on the
// way down, the three gate stones, the gate, the first boss, the climb out of
// the arena and the drop to the end side, whose exit loads Cave's start side.
constexpr int kSwampFrames = 9700;  // the route's 9641 frames and the first frames of Cave

TEST_F(LevelsTest, SwampRoadRunsThroughTheFirstBossIntoCave) {
  PlantStart(TypeResourcesScenes::Swamp);
  const json scene = Replay("Swamp", "Swamp", kSwampFrames);

  EXPECT_EQ(scene["scene"], "Cave") << log;
  const json& hero = Object(scene, "Player")["position"];
  EXPECT_NEAR(hero["x"].get<float>(), -3.8f, 0.3f) << "placed at Cave's start side";

  const auto bosses = Stored<game::BossData>("Key_BossData0");
  ASSERT_TRUE(bosses.has_value());
  EXPECT_EQ(bosses->typeResourcesScenes, std::vector<TypeResourcesScenes>{TypeResourcesScenes::Swamp});

  const auto opened = Stored<game::BossData>("Key_DutyScene0");
  ASSERT_TRUE(opened.has_value());
  EXPECT_NE(std::find(opened->typeResourcesScenes.begin(), opened->typeResourcesScenes.end(), TypeResourcesScenes::Swamp),
            opened->typeResourcesScenes.end())
      << "the marsh opened its missions on the first entry";
  EXPECT_EQ(Progress(TypeResourcesDuty::Duty_Destroy_The_Boss_Swamp), 1) << "the boss counted: its mission was open";
  EXPECT_GE(Progress(TypeResourcesDuty::Duty_Collection_Eye), 5) << "every bat struck down gave an eye";
  EXPECT_GE(Progress(TypeResourcesDuty::Duty_Collection_Bone), 1) << "the skeletons' bones counted";

  const auto items = Stored<game::UIItemData>("Key_Item0");
  ASSERT_TRUE(items.has_value());
  for (const auto& tab : items->listItemDatas)
    for (const auto& e : tab.elementTypeResourcesItemData)
      EXPECT_NE(e.typeResourcesItemData, game::TypeResourcesItemData::ItemStone) << "the gate took the three stones";
}

}  // namespace
