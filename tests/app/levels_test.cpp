// The play-through, one level at a time: each level's route was recorded by
// the route driver from a planted slot standing at the level's start side
// (tests/fixtures/play/routes/<Scene>.route.json and its .input). The plain
// `game` replays it headless on the fixed clock and the test reads the state
// dump at the replay's last frame and the store the run left behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/save/BossData.h"
#include "core/save/PositionPlayer.h"
#include "core/save/SaveGame.h"
#include "core/save/SaveJson.h"
#include "core/save/TypeDutyManager.h"
#include "core/save/UIItemData.h"
#include "core/save/UIResourcesData.h"
#include "engine/store/Preferences.h"

namespace {

namespace fs = std::filesystem;
using game::TypeResourcesDuty;
using game::TypeResourcesScenes;

const fs::path kRoutes = fs::path(GAME_FIXTURE_DIR) / "play" / "routes";
constexpr const char* kSlot = "0";  // the slot every level's route plants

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

  // Plants the route's slot, replays the level's committed input to its last
  // frame and returns the dump of the scene then active.
  nlohmann::json Replay(const std::string& scene) {
    const std::string route = (kRoutes / (scene + ".route.json")).string();
    const std::string input = (kRoutes / (scene + ".input")).string();
    const std::string save = (dir / "save").string(), dump = (dir / "dump.json").string();
    EXPECT_EQ(Run(std::string(ROUTE_DRIVER) + " " + route + " --plant-only --save-dir " + save), 0) << log;
    EXPECT_EQ(Run(std::string(GAME_RUNNER) + " --headless --scene " + scene + " --fixed-clock --seed 1 --save-dir " +
                  save + " --input " + input + " --frames " + std::to_string(FramesOf(input)) + " --dump-state " +
                  dump),
              0)
        << log;
    const auto scenes = nlohmann::json::parse(std::ifstream(dump));
    return scenes.back();
  }

  // A per-slot record the run stored, read as the game reads it.
  template <typename T>
  std::optional<T> Stored(const std::string& key) {
    engine::Preferences::Open((dir / "save").string());
    const auto text = game::SaveGame::LoadData(key + kSlot);
    engine::Preferences::Close();
    if (!text) return std::nullopt;
    return game::SaveJson::Read<T>(*text);
  }

  static const nlohmann::json& Object(const nlohmann::json& scene, const std::string& path) {
    for (const auto& o : scene["objects"])
      if (o["path"] == path) return o;
    throw std::runtime_error("no " + path + " in the dump");
  }

  // The progress of the open mission of that kind, or none.
  static std::optional<game::TypeDutyManager::DutyInfor> Mission(const game::TypeDutyManager& duties,
                                                                 TypeResourcesDuty kind) {
    for (const auto& d : duties.typeResourcesDuties)
      if (d.typeResourcesDuty == kind) return d;
    return std::nullopt;
  }

  static int ItemsHeld(const game::UIItemData& items, game::TypeResourcesItemData item) {
    int n = 0;
    for (const auto& tab : items.listItemDatas)
      for (const auto& e : tab.elementTypeResourcesItemData)
        if (e.typeResourcesItemData == item) n += e.count;
    return n;
  }

  fs::path dir;
  std::string log;

 private:
  int Run(const std::string& command) {
    const std::string logFile = (dir / "log.txt").string();
    const std::string line = "HOME=" + dir.string() + " XDG_DATA_HOME=" + dir.string() + " " + command + " >" +
                             logFile + " 2>&1";
    const int status = std::system(line.c_str());
    std::ifstream in(logFile);
    log.assign(std::istreambuf_iterator<char>(in), {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000;
  }
  // The frame count the driver wrote at the end of its replay file.
  static int FramesOf(const std::string& input) {
    std::ifstream in(input);
    std::string line;
    static const std::regex kFrames(R"(# frames: (\d+))");
    std::smatch m;
    int frames = -1;
    while (std::getline(in, line))
      if (std::regex_match(line, m, kFrames)) frames = std::stoi(m[1]);
    EXPECT_GT(frames, 0) << input << " ends with no frame count";
    return frames;
  }
};

// ## Castle
// From the courtyard past the skeletons, the goblins, the stones, the saw and
// the arrows, the checkpoint before the gate; the three stones open the gate,
// the lord of the castle falls, the way out of its hall appears and the hero
// walks from the end tower into Forest's start side.
TEST_F(LevelRunTest, CastleRunsFromTheCourtyardThroughTheLordsHallIntoForest) {
  const nlohmann::json last = Replay("Castle");
  ASSERT_EQ(last["scene"], "Forest") << log;
  const auto& hero = Object(last, "Player")["position"];
  EXPECT_NEAR(hero["x"].get<float>(), -6.5f, 0.5f) << "at Forest's start side";

  const auto bosses = Stored<game::BossData>("Key_BossData");
  ASSERT_TRUE(bosses);
  EXPECT_EQ(bosses->typeResourcesScenes, std::vector<TypeResourcesScenes>{TypeResourcesScenes::Castle});
  const auto opened = Stored<game::BossData>("Key_DutyScene");
  ASSERT_TRUE(opened);
  EXPECT_NE(std::find(opened->typeResourcesScenes.begin(), opened->typeResourcesScenes.end(),
                      TypeResourcesScenes::Castle),
            opened->typeResourcesScenes.end());
  const auto duties = Stored<game::TypeDutyManager>("Key_Duty");
  ASSERT_TRUE(duties);
  const auto boss = Mission(*duties, TypeResourcesDuty::Duty_Destroy_The_Boss_Castle);
  ASSERT_TRUE(boss) << "opened on the first entry, before the fight";
  EXPECT_EQ(boss->process, boss->processMax) << "the lord counted";
  const auto skulls = Mission(*duties, TypeResourcesDuty::Duty_Collection_Skull);
  ASSERT_TRUE(skulls);
  EXPECT_EQ(skulls->process, 5) << "a skull from each of the five guards on the road";

  const auto items = Stored<game::UIItemData>("Key_Item");
  ASSERT_TRUE(items);
  EXPECT_EQ(ItemsHeld(*items, game::TypeResourcesItemData::ItemStone), 0) << "the gate took the three stones";
  EXPECT_EQ(ItemsHeld(*items, game::TypeResourcesItemData::ItemSkull), 5);
  const auto resources = Stored<game::UIResourcesData>("Key_Resources");
  ASSERT_TRUE(resources);
  EXPECT_GT(resources->gold, game::UIResourcesData{}.gold + 9) << "the lord's coins at least";
  const auto checkpoint = Stored<game::PositionPlayer>("Key_PositionPlayer");
  ASSERT_TRUE(checkpoint);
  EXPECT_EQ(checkpoint->typeResourcesScenes, TypeResourcesScenes::Castle) << "saved before the gate";
  EXPECT_NEAR(checkpoint->position.x, 73.5f, 1e-3f);
}

}  // namespace
