// The levels as a player meets them, one scene at a time: the real `game`
// executable replays a route recorded by tools/route-driver
// (tests/fixtures/play/routes/<Scene>.route.json and its .input) from a fresh
// save folder holding slot "0" past its first-play guide and the scene entered
// by its start side, as the route plants it. Each section then reads the state
// dump and the store: the hero arrived in the next scene, and what the scene's
// missions counted.
#include <gtest/gtest.h>
#include <sys/wait.h>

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
#include "core/save/UIResourcesData.h"
#include "engine/store/Preferences.h"

namespace {

namespace fs = std::filesystem;
using game::TypeResourcesDuty;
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

  // What a route's start plants: slot "0", past its guide, the scene entered by its start side.
  void PlantAtStartSide(TypeResourcesScenes scene) {
    game::LoadSceneData entry;
    for (auto& e : entry.sceneInfor)
      if (e.typeResourcesScenes == scene) e.load = e.start = true;
    engine::Preferences::Open(dir.string());
    {
      game::DataManager store;
      store.slot = game::DataManager::kSlotPlaceholder;
      store.SaveDataSlot("0");
      store.EndStart();
      game::SaveGame::SaveData(game::SaveJson::Write(entry), store.KeyFor(game::TypeResourcesKey::Key_LoadScene), false);
    }
    ASSERT_TRUE(engine::Preferences::Save());
    engine::Preferences::Close();
  }

  // Replays the scene's committed route for its recorded frames; the dumped scene.
  json Replay(const std::string& scene, int seed) {
    const std::string input = std::string(GAME_FIXTURE_DIR) + "/play/routes/" + scene + ".input";
    const int frames = RecordedFrames(input);
    EXPECT_GT(frames, 0) << input << " says no '# frames: N'";
    const std::string dump = (dir / "state.json").string();
    const std::string logFile = (dir / "log.txt").string();
    std::ostringstream cmd;
    cmd << "HOME=" << dir << " XDG_DATA_HOME=" << dir << " " << GAME_RUNNER << " --headless --scene " << scene
        << " --fixed-clock --seed " << seed << " --save-dir " << dir << " --frames " << frames << " --input " << input
        << " --dump-state " << dump << " >" << logFile << " 2>&1";
    const int status = std::system(cmd.str().c_str());
    std::ifstream logIn(logFile);
    log.assign(std::istreambuf_iterator<char>(logIn), {});
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    const json scenes = json::parse(std::ifstream(dump));
    EXPECT_EQ(scenes.size(), 1u);
    return scenes.at(0);
  }

  static int RecordedFrames(const std::string& input) {
    std::ifstream in(input);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("# frames: ", 0) == 0) return std::stoi(line.substr(10));
    return 0;
  }

  template <typename Record>
  Record Stored(const std::string& key) {
    engine::Preferences::Open(dir.string());
    const auto text = game::SaveGame::LoadData(key + "0");
    engine::Preferences::Close();
    EXPECT_TRUE(text.has_value()) << key;
    return text ? game::SaveJson::Read<Record>(*text) : Record{};
  }

  static const json& Object(const json& scene, const std::string& path) {
    for (const auto& o : scene["objects"])
      if (o["path"] == path) return o;
    throw std::runtime_error("no " + path + " in the dump");
  }
  static const json& Fields(const json& o, const std::string& type) {
    for (const auto& c : o["components"])
      if (c["type"] == type) return c["fields"];
    throw std::runtime_error("no " + type + " on " + o["path"].get<std::string>());
  }

  // The progress of the held mission of that kind; none when not held.
  static std::optional<int> Progress(const game::TypeDutyManager& duties, TypeResourcesDuty kind) {
    for (const auto& d : duties.typeResourcesDuties)
      if (d.typeResourcesDuty == kind) return d.process;
    return std::nullopt;
  }

  fs::path dir;
  std::string log;
};

// ## Valley
// From the start side past the pond, the gully and the high road to the end
// exit, striking every shroom, goblin, skeleton, rock and chest on the road:
// the hero stands in Castle at its start side; Valley's entry was used; the
// missions seeded on the fresh slot and the two Valley opens all counted what
// the road gave.
TEST_F(LevelRunTest, ValleyRunsFromItsStartSideToCastlesStartSide) {
  PlantAtStartSide(TypeResourcesScenes::Valley);
  const json scene = Replay("Valley", 1);
  ASSERT_EQ(scene["scene"], "Castle") << log;
  const json& hero = Object(scene, "Player");
  EXPECT_NEAR(hero["position"]["x"].get<float>(), -3, 0.5f) << "at Castle's start side";
  EXPECT_EQ(hero["localScale"]["x"], 1) << "facing right";
  EXPECT_GT(Fields(hero, "PlayerInfor")["health"].get<float>(), 0);

  for (const auto& e : Stored<game::LoadSceneData>("Key_LoadScene").sceneInfor)
    EXPECT_FALSE(e.load) << "entry of scene " << static_cast<int>(e.typeResourcesScenes) << " used";
  const auto opened = Stored<game::BossData>("Key_DutyScene").typeResourcesScenes;
  EXPECT_NE(std::find(opened.begin(), opened.end(), TypeResourcesScenes::Valley), opened.end());

  // Seeded on the fresh slot: hearts, meat, stones; opened by Valley: mana, string.
  const auto duties = Stored<game::TypeDutyManager>("Key_Duty");
  struct Row {
    TypeResourcesDuty kind;
    int least;  // what the road's drops and rocks give at least
  } rows[] = {{TypeResourcesDuty::Duty_Collection_ItemHP, 5},
              {TypeResourcesDuty::Duty_Collection_Meat, 3},
              {TypeResourcesDuty::Duty_Collection_Stone, 3},
              {TypeResourcesDuty::Duty_Collection_ItemMana, 5},
              {TypeResourcesDuty::Duty_Collection_String, 4}};
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.kind));
    const auto progress = Progress(duties, row.kind);
    ASSERT_TRUE(progress.has_value()) << "the mission is held";
    EXPECT_GE(*progress, row.least);
  }
  // At least every coin on the road but the ledges' chests: 3 shrooms, 6 goblins (the last a stronger one),
  // 5 skeletons, 6 rocks and the 2 chests of the pond and the gully.
  const int gold = Stored<game::UIResourcesData>("Key_Resources").gold - game::UIResourcesData{}.gold;
  EXPECT_GE(gold, 3 * 1 + (5 * 2 + 3) + 5 * 3 + 6 * 1 + 2 * 4);
}

}  // namespace
