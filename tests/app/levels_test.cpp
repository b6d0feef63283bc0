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
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "core/save/BossData.h"
#include "core/save/DataManager.h"
#include "core/save/FinishGame.h"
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

  // What a route's start plants: slot "0", past its guide, the scene entered by its start side,
  // and the slot's play time when one is given.
  void PlantAtStartSide(TypeResourcesScenes scene, std::int64_t playTime = 0) {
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
      if (playTime > 0)
        game::SaveGame::SaveData(std::to_string(playTime), store.KeyFor(game::TypeResourcesKey::Key_TimePlayGame), false);
    }
    ASSERT_TRUE(engine::Preferences::Save());
    engine::Preferences::Close();
  }

  // Replays the scene's committed route for its recorded frames (or the first `upTo`); the dumped scene.
  json Replay(const std::string& scene, int seed, int upTo = 0) {
    const std::string input = std::string(GAME_FIXTURE_DIR) + "/play/routes/" + scene + ".input";
    const int frames = upTo > 0 ? upTo : RecordedFrames(input);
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
    EXPECT_FALSE(scenes.empty());  // the active scene first; the objects kept across loads may follow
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
  // A record of the device, not of a slot.
  template <typename Record>
  Record StoredForAllSlots(const std::string& key) {
    engine::Preferences::Open(dir.string());
    const auto text = game::SaveGame::LoadData(key);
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

// ## LastSence
// From the start side along the dawn road to the keeper, through his three
// lines to his load button. The scene's start recorded the slot's play time as
// the finish; the time stone shows it as the leaderboard writes a time, from
// the first frames on; the keeper's button leads to the lobby.
TEST_F(LevelRunTest, LastSenceRecordsTheFinishShowsItOnTheStoneAndItsKeeperLeadsToTheLobby) {
  constexpr std::int64_t kPlayed = 1000;
  PlantAtStartSide(TypeResourcesScenes::LastSence, kPlayed);
  const json early = Replay("LastSence", 1, 30);
  ASSERT_EQ(early["scene"], "LastSence") << log;
  EXPECT_EQ(Fields(Object(early, "FinishBoard/Time"), "Text")["text"], "00:16:40") << "the board's h:m:s of 1000 s";
  const json& arrived = Object(early, "Player");
  EXPECT_NEAR(arrived["position"]["x"].get<float>(), -7, 0.5f) << "at the start side";

  const game::FinishGame finish = StoredForAllSlots<game::FinishGame>("Key_TimeFinishGame");
  EXPECT_TRUE(finish.finish);
  EXPECT_EQ(finish.time, kPlayed);
  EXPECT_EQ(finish.numberLeaderBoard, game::FinishGame::kLeaderBoardBase - kPlayed);

  fs::remove_all(dir);
  fs::create_directories(dir);
  PlantAtStartSide(TypeResourcesScenes::LastSence, kPlayed);
  const json scene = Replay("LastSence", 1);
  EXPECT_EQ(scene["scene"], "Lobby") << log;
  EXPECT_EQ(StoredForAllSlots<game::FinishGame>("Key_TimeFinishGame").time, kPlayed)
      << "recorded as the scene started, not as the hero left";
}
}  // namespace
