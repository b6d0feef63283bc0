// The play-through, one scene at a time: each level's committed route
// replayed by the real `game` from a save folder planted as the route says
// (its slot's scene-entry record marking the scene's start side), ending in
// the next scene; the state dump and the store show where the hero arrived
// and what the run recorded. A section per scene below the shared fixture.
// Record a route again after its level changed:
//   tools/route-driver tests/fixtures/play/routes/<Scene>.route.json
//       --save-dir "$(mktemp -d)/save" --record tests/fixtures/play/routes/<Scene>.input
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/save/BossData.h"
#include "core/save/DataManager.h"
#include "core/save/FinishGame.h"
#include "core/save/LoadSceneData.h"
#include "core/save/PlayerDataInfor.h"
#include "core/save/PositionPlayer.h"
#include "core/save/SaveGame.h"
#include "core/save/SaveJson.h"
#include "core/save/TypeDutyManager.h"
#include "core/save/UIItemData.h"
#include "core/save/UIResourcesData.h"
#include "engine/store/Preferences.h"
#include "tests/support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kRoutes = fs::path(GAME_FIXTURE_DIR) / "play" / "routes";

// A level's route replayed from a planted save: `Play` runs it, `Object` and
// `Field` read the dump of the scene it ended in, `Stored` reads a record of
// the slot the route planted.
class LevelRunTest : public ::testing::Test {
 protected:

  // Plants a fresh save folder as routes/<scene>.route.json says and replays
  // routes/<scene>.input there for the frames the driver wrote down; the dump
  // of the scene the run ended in.
  // `upTo` stops the replay after that many frames instead.
  void Play(const std::string& scene, int upTo = 0) {
    fs::remove_all(Save());
    const fs::path route = kRoutes / (scene + ".route.json");
    const fs::path input = kRoutes / (scene + ".input");
    const json start = json::parse(std::ifstream(route))["start"];
    ASSERT_EQ(Run(std::string(ROUTE_DRIVER) + " " + route.string() + " --plant-only --save-dir " + Save()), 0) << log;
    const std::string dump = (dir / "dump.json").string();
    std::ostringstream cmd;
    // A route without a scene starts where the game does: the build list's first scene.
    const std::string sceneOption = start.contains("scene") ? " --scene " + SceneArgument(route, start["scene"]) : "";
    cmd << GAME_RUNNER << " --headless" << sceneOption << " --fixed-clock --seed "
        << start.value("seed", 1) << " --save-dir " << Save() << " --input " << input.string() << " --frames "
        << (upTo > 0 ? upTo : FramesOf(input)) << " --dump-state " << dump;
    ASSERT_EQ(Run(cmd.str()), 0) << log;
    const json scenes = json::parse(std::ifstream(dump));
    // The active scene first; the objects kept across loads may follow.
    ASSERT_FALSE(scenes.empty());
    ended = scenes[0];
  }

  std::string SceneName() const { return ended["scene"]; }
  const json& Object(const std::string& path) const {
    for (const auto& o : ended["objects"])
      if (o["path"] == path) return o;
    throw std::runtime_error("no " + path + " in the dump of " + SceneName());
  }
  const json& Field(const std::string& path, const char* type, const char* name) const {
    for (const auto& c : Object(path)["components"])
      if (c["type"] == type) return c["fields"][name];
    throw std::runtime_error(std::string("no ") + type + " on " + path);
  }
  // The record stored under `key` (the slot's own key: "Key_LoadScene0"), none when absent.
  template <typename Record>
  std::optional<Record> Stored(const std::string& key) const {
    engine::Preferences::Open(Save());
    const auto text = game::SaveGame::LoadData(key);
    engine::Preferences::Close();
    if (!text) return std::nullopt;
    return game::SaveJson::Read<Record>(*text);
  }

  // A device-wide record as stored (the user's id and profile, the chosen slot), none when absent.
  std::optional<std::string> StoredText(const std::string& key) const {
    engine::Preferences::Open(Save());
    const auto text = game::SaveGame::LoadData(key);
    engine::Preferences::Close();
    return text;
  }

  // The progress of the held mission of that kind; none when not held.
  static std::optional<int> Progress(const game::TypeDutyManager& duties, game::TypeResourcesDuty kind) {
    for (const auto& d : duties.typeResourcesDuties)
      if (d.typeResourcesDuty == kind) return d.process;
    return std::nullopt;
  }

  // A held mission's progress against its target, or none when it is not held.
  std::optional<std::pair<int, int>> Duty(game::TypeResourcesDuty type) const {
    const auto duties = Stored<game::TypeDutyManager>("Key_Duty0");
    if (!duties) return std::nullopt;
    for (const auto& d : duties->typeResourcesDuties)
      if (d.typeResourcesDuty == type) return std::pair{d.process, d.processMax};
    return std::nullopt;
  }
  // How many of an item the bag holds, over every tab.
  int Held(game::TypeResourcesItemData item) const {
    const auto items = Stored<game::UIItemData>("Key_Item0");
    if (!items) return 0;
    for (const auto& tab : items->listItemDatas)
      for (const auto& e : tab.elementTypeResourcesItemData)
        if (e.typeResourcesItemData == item) return e.count;
    return 0;
  }

  // The lobby, on the save folder the last run left, with its leaderboard
  // button tapped; `ended` is then the lobby's dump.
  void OpenLeaderboard() {
    const std::string input = (dir / "board.input").string(), dump = (dir / "board.json").string();
    std::ofstream(input) << "150 pointer down 0 310 240\n152 pointer up 0 310 240\n";  // the main menu's board button
    ASSERT_EQ(Run(std::string(GAME_RUNNER) + " --headless --scene Lobby --fixed-clock --seed 2 --save-dir " + Save() +
                  " --input " + input + " --frames 200 --dump-state " + dump),
              0)
        << log;
    ended = json::parse(std::ifstream(dump))[0];
  }
  static constexpr const char* kBoard = "Lobby/Leaderboard/RankPanel";
  // Seconds as the leaderboard and the stone write a time: hh:mm:ss.
  static std::string Clock(std::int64_t t) { return fmt::format("{:02}:{:02}:{:02}", t / 3600, t / 60 % 60, t % 60); }

  // The frame count the driver wrote at the end of its replay file.
  static int FramesOf(const fs::path& input) {
    std::ifstream in(input);
    static const std::regex kFrames(R"(# frames: (\d+))");
    std::string line;
    std::smatch m;
    int frames = -1;
    while (std::getline(in, line))
      if (std::regex_match(line, m, kFrames)) frames = std::stoi(m[1]);
    if (frames <= 0) throw std::runtime_error(input.string() + " ends with no frame count");
    return frames;
  }

  std::string log;  // the last command's output
  json ended;       // the dump of the scene the run ended in

 private:
  std::string Save() const { return (dir / "save").string(); }
  // Runs a command with this test's folder as home; its exit status, its output in `log`.
  int Run(const std::string& command) {
    const std::string logFile = (dir / "log.txt").string();
    const std::string line = "HOME=" + dir.string() + " XDG_DATA_HOME=" + dir.string() + " " + command + " >" +
                             logFile + " 2>&1";
    const int status = std::system(line.c_str());
    std::ifstream in(logFile);
    log = command + "\n" + std::string(std::istreambuf_iterator<char>(in), {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000;
  }
  // A scene of the build list as it stands, a scene file relative to the route file.
  static std::string SceneArgument(const fs::path& route, const std::string& scene) {
    return scene.find(".json") == std::string::npos ? scene : (route.parent_path() / scene).string();
  }
  game::test::ScratchDir scratch{"game-level-tests"};
  const fs::path dir = scratch.path();
};

// ---- _Sample: from the plateau's start side past the mushroom, the crate, the
// ditch and the goblin, saving at the end field's waymark, out to Valley.

TEST_F(LevelRunTest, SampleFromItsStartSideToValleysStart) {
  using Scene = game::TypeResourcesScenes;
  ASSERT_NO_FATAL_FAILURE(Play("_Sample"));
  ASSERT_EQ(SceneName(), "Valley") << log;
  const json& hero = Object("Player");
  EXPECT_NEAR(hero["position"]["x"].get<float>(), -7, 1e-3f) << "at Valley's start side";
  EXPECT_NEAR(hero["position"]["y"].get<float>(), -1.9f, 1e-2f);
  EXPECT_GT(Field("Player", "PlayerInfor", "health").get<float>(), 0);

  const auto entries = Stored<game::LoadSceneData>("Key_LoadScene0");
  ASSERT_TRUE(entries);
  // The planted entry was used on the arrival in _Sample, the exit's mark of
  // Valley's start side on the arrival there; the sides stand as they were.
  const game::LoadSceneData defaults;
  ASSERT_EQ(entries->sceneInfor.size(), defaults.sceneInfor.size());
  for (size_t i = 0; i < defaults.sceneInfor.size(); ++i) {
    const auto& e = entries->sceneInfor[i];
    EXPECT_FALSE(e.load) << "entry " << i;
    EXPECT_EQ(e.typeResourcesScenes, defaults.sceneInfor[i].typeResourcesScenes);
    EXPECT_EQ(e.positionStart, defaults.sceneInfor[i].positionStart);
    EXPECT_EQ(e.positionEnd, defaults.sceneInfor[i].positionEnd);
  }

  const auto checkpoint = Stored<game::PositionPlayer>("Key_PositionPlayer0");
  ASSERT_TRUE(checkpoint) << "the end field's waymark saved";
  EXPECT_EQ(checkpoint->typeResourcesScenes, Scene::_Sample);
  EXPECT_NEAR(checkpoint->position.x, 47.5f, 1e-4f);
  EXPECT_NEAR(checkpoint->position.y, -3.505f, 1e-4f);
  EXPECT_EQ(checkpoint->direction, 1);

  const auto resources = Stored<game::UIResourcesData>("Key_Resources0");
  ASSERT_TRUE(resources);
  // The mushroom's 1 or 2 coins and the goblin's 2 to 4, every one collected.
  const int earned = resources->gold - game::UIResourcesData{}.gold;
  EXPECT_GE(earned, 3);
  EXPECT_LE(earned, 6);
}

// ---- Valley: from the start side past the pond, the gully and the high road
// to the end exit, striking every shroom, goblin, skeleton, rock and chest on
// the road. The hero stands in Castle at its start side; Valley's entry was
// used; the missions seeded on the fresh slot and the two Valley opens all
// counted what the road gave.

TEST_F(LevelRunTest, ValleyRunsFromItsStartSideToCastlesStartSide) {
  using game::TypeResourcesDuty;
  ASSERT_NO_FATAL_FAILURE(Play("Valley"));
  ASSERT_EQ(SceneName(), "Castle") << log;
  const json& hero = Object("Player");
  EXPECT_NEAR(hero["position"]["x"].get<float>(), -3, 0.5f) << "at Castle's start side";
  EXPECT_EQ(hero["localScale"]["x"], 1) << "facing right";
  EXPECT_GT(Field("Player", "PlayerInfor", "health").get<float>(), 0);

  const auto entries = Stored<game::LoadSceneData>("Key_LoadScene0");
  ASSERT_TRUE(entries);
  for (const auto& e : entries->sceneInfor)
    EXPECT_FALSE(e.load) << "entry of scene " << static_cast<int>(e.typeResourcesScenes) << " used";
  const auto opened = Stored<game::BossData>("Key_DutyScene0");
  ASSERT_TRUE(opened);
  EXPECT_NE(std::find(opened->typeResourcesScenes.begin(), opened->typeResourcesScenes.end(),
                      game::TypeResourcesScenes::Valley),
            opened->typeResourcesScenes.end());

  // Seeded on the fresh slot: hearts, meat, stones; opened by Valley: mana, string.
  const auto duties = Stored<game::TypeDutyManager>("Key_Duty0");
  ASSERT_TRUE(duties);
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
    const auto progress = Progress(*duties, row.kind);
    ASSERT_TRUE(progress.has_value()) << "the mission is held";
    EXPECT_GE(*progress, row.least);
  }
  // At least every coin on the road but the ledges' chests: 3 shrooms, 6 goblins (the last a stronger one),
  // 5 skeletons, 6 rocks and the 2 chests of the pond and the gully.
  const auto resources = Stored<game::UIResourcesData>("Key_Resources0");
  ASSERT_TRUE(resources);
  EXPECT_GE(resources->gold - game::UIResourcesData{}.gold, 3 * 1 + (5 * 2 + 3) + 5 * 3 + 6 * 1 + 2 * 4);
}

// ---- Castle: from the courtyard past the skeletons, the goblins, the
// stones, the saw and the arrows, saving at the waymark before the gate; the
// three stones open the gate, the lord of the castle falls, the way out of
// its hall appears and the hero walks from the end tower into Forest's start
// side. The lord is recorded beaten, both of the castle's missions counted
// and the gate took the stones.

TEST_F(LevelRunTest, CastleRunsFromTheCourtyardThroughTheLordsHallIntoForest) {
  using game::TypeResourcesDuty;
  using Scene = game::TypeResourcesScenes;
  ASSERT_NO_FATAL_FAILURE(Play("Castle"));
  ASSERT_EQ(SceneName(), "Forest") << log;
  EXPECT_NEAR(Object("Player")["position"]["x"].get<float>(), -6.5f, 0.5f) << "at Forest's start side";
  EXPECT_GT(Field("Player", "PlayerInfor", "health").get<float>(), 0);

  const auto bosses = Stored<game::BossData>("Key_BossData0");
  ASSERT_TRUE(bosses);
  EXPECT_EQ(bosses->typeResourcesScenes, std::vector<Scene>{Scene::Castle});
  const auto opened = Stored<game::BossData>("Key_DutyScene0");
  ASSERT_TRUE(opened);
  EXPECT_NE(std::find(opened->typeResourcesScenes.begin(), opened->typeResourcesScenes.end(), Scene::Castle),
            opened->typeResourcesScenes.end());
  const auto duties = Stored<game::TypeDutyManager>("Key_Duty0");
  ASSERT_TRUE(duties);
  EXPECT_EQ(Progress(*duties, TypeResourcesDuty::Duty_Destroy_The_Boss_Castle), 1)
      << "opened on the first entry, before the fight, and counted";
  EXPECT_EQ(Progress(*duties, TypeResourcesDuty::Duty_Collection_Skull), 5)
      << "a skull from each of the five guards on the road";
  EXPECT_EQ(Progress(*duties, TypeResourcesDuty::Duty_Collection_Stone), 3) << "the road's three stones";

  EXPECT_EQ(Held(game::TypeResourcesItemData::ItemStone), 0) << "the gate took the three stones";
  EXPECT_EQ(Held(game::TypeResourcesItemData::ItemSkull), 5);
  const auto resources = Stored<game::UIResourcesData>("Key_Resources0");
  ASSERT_TRUE(resources);
  // At least the least of every purse on the road: 3 skeletons, 2 goblins, the caster, 3 stones, the chest, the lord.
  EXPECT_GE(resources->gold - game::UIResourcesData{}.gold, 3 * 2 + 2 * 2 + 1 + 3 * 1 + 4 + 9);
  const auto checkpoint = Stored<game::PositionPlayer>("Key_PositionPlayer0");
  ASSERT_TRUE(checkpoint) << "the waymark before the gate saved";
  EXPECT_EQ(checkpoint->typeResourcesScenes, Scene::Castle);
  EXPECT_NEAR(checkpoint->position.x, 73.5f, 1e-4f);
}

// ---- LastSence: from the start side along the dawn road to the keeper,
// through his three lines to his load button. The scene's start recorded the
// slot's play time as the finish; the time stone shows it as the leaderboard
// writes a time, from the first frames on; the keeper's button leads to the
// lobby.

TEST_F(LevelRunTest, LastSenceRecordsTheFinishShowsItOnTheStoneAndItsKeeperLeadsToTheLobby) {
  constexpr std::int64_t kPlayed = 1000;  // the play time the route plants
  ASSERT_NO_FATAL_FAILURE(Play("LastSence", 30));
  ASSERT_EQ(SceneName(), "LastSence") << log;
  EXPECT_EQ(Field("FinishBoard/Time", "Text", "text"), "00:16:40") << "the board's h:m:s of 1000 s";
  EXPECT_NEAR(Object("Player")["position"]["x"].get<float>(), -7, 0.5f) << "at the start side";

  const auto finish = Stored<game::FinishGame>("Key_TimeFinishGame");
  ASSERT_TRUE(finish);
  EXPECT_TRUE(finish->finish);
  EXPECT_EQ(finish->time, kPlayed);
  EXPECT_EQ(finish->numberLeaderBoard, game::FinishGame::kLeaderBoardBase - kPlayed);

  ASSERT_NO_FATAL_FAILURE(Play("LastSence"));
  EXPECT_EQ(SceneName(), "Lobby") << log;
  const auto after = Stored<game::FinishGame>("Key_TimeFinishGame");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->time, kPlayed) << "recorded as the scene started, not as the hero left";
}

// ---- Forest: the first entry opens the forest's two missions before any
// fight; the whole road then runs past the goblins (a hide each), the three
// stones, the gate and the guardian, and out of its arena into the swamp.

TEST_F(LevelRunTest, ForestRunsFromItsStartSideThroughTheGuardianToTheSwamp) {
  using game::TypeResourcesDuty;
  using game::TypeResourcesItemData;
  using game::TypeResourcesScenes;
  ASSERT_NO_FATAL_FAILURE(Play("Forest", 240));
  ASSERT_EQ(SceneName(), "Forest") << log;
  const auto opened = Stored<game::BossData>("Key_DutyScene0");
  ASSERT_TRUE(opened);
  EXPECT_NE(std::find(opened->typeResourcesScenes.begin(), opened->typeResourcesScenes.end(), TypeResourcesScenes::Forest),
            opened->typeResourcesScenes.end())
      << "opened on the first entry";
  EXPECT_EQ(Duty(TypeResourcesDuty::Duty_Destroy_The_Boss_Forest), (std::pair{0, 1})) << "open before the fight";
  EXPECT_EQ(Duty(TypeResourcesDuty::Duty_Collection_Leather), (std::pair{0, 6}));

  ASSERT_NO_FATAL_FAILURE(Play("Forest"));
  EXPECT_EQ(SceneName(), "Swamp") << "the hero left through the arena's exit\n" << log;
  const auto bosses = Stored<game::BossData>("Key_BossData0");
  ASSERT_TRUE(bosses);
  EXPECT_EQ(bosses->typeResourcesScenes, std::vector<TypeResourcesScenes>{TypeResourcesScenes::Forest});
  EXPECT_EQ(Duty(TypeResourcesDuty::Duty_Destroy_The_Boss_Forest), (std::pair{1, 1}));
  const auto leather = Duty(TypeResourcesDuty::Duty_Collection_Leather);
  ASSERT_TRUE(leather);
  EXPECT_GE(leather->first, 6) << "six goblins, a hide each";
  EXPECT_GE(Held(TypeResourcesItemData::ItemLeather), 6);
  EXPECT_EQ(Held(TypeResourcesItemData::ItemStone), 0) << "the gate took the three stones";
  const auto resources = Stored<game::UIResourcesData>("Key_Resources0");
  ASSERT_TRUE(resources);
  EXPECT_GE(resources->gold - game::UIResourcesData{}.gold, 9 + 20) << "the guardian's loot and the road's drops";
}

// ---- Swamp: down the five shelves of the mire past bats, broods and
// skeletons, breaking the three stones; the gate opens, the first lord falls
// in the sunken arena, the steps up its east wall appear and the hero drops
// to the end side and walks into Cave's start side.

TEST_F(LevelRunTest, SwampRoadRunsThroughTheFirstBossIntoCave) {
  using game::TypeResourcesDuty;
  using Scene = game::TypeResourcesScenes;
  ASSERT_NO_FATAL_FAILURE(Play("Swamp"));
  EXPECT_EQ(SceneName(), "Cave") << log;
  EXPECT_NEAR(Object("Player")["position"]["x"].get<float>(), -3.8f, 0.3f) << "placed at Cave's start side";

  const auto bosses = Stored<game::BossData>("Key_BossData0");
  ASSERT_TRUE(bosses);
  EXPECT_EQ(bosses->typeResourcesScenes, std::vector<Scene>{Scene::Swamp});
  const auto opened = Stored<game::BossData>("Key_DutyScene0");
  ASSERT_TRUE(opened);
  EXPECT_NE(std::find(opened->typeResourcesScenes.begin(), opened->typeResourcesScenes.end(), Scene::Swamp),
            opened->typeResourcesScenes.end())
      << "the marsh opened its missions on the first entry";
  const auto boss = Duty(TypeResourcesDuty::Duty_Destroy_The_Boss_Swamp);
  const auto eyes = Duty(TypeResourcesDuty::Duty_Collection_Eye);
  const auto bones = Duty(TypeResourcesDuty::Duty_Collection_Bone);
  ASSERT_TRUE(boss && eyes && bones) << "the three missions are held";
  EXPECT_EQ(boss->first, 1) << "the boss counted: its mission was open";
  EXPECT_GE(eyes->first, 5) << "every bat struck down gave an eye";
  EXPECT_GE(bones->first, 1) << "the skeletons' bones counted";
  EXPECT_EQ(Held(game::TypeResourcesItemData::ItemStone), 0) << "the gate took the three stones";
}

// ---- Cave: up the cavern floor, the ledges, the gallery and the shaft,
// taking the three jewels and the three stones; saved on the landing, the
// gate seals the end ledge until the brood mother bursts, and the hero walks
// from the ledge into the last scene.

TEST_F(LevelRunTest, TheCaveIsClimbedAndItsBossBeatenOnTheWayToTheLastScene) {
  using game::TypeResourcesDuty;
  using Scene = game::TypeResourcesScenes;
  ASSERT_NO_FATAL_FAILURE(Play("Cave"));
  ASSERT_EQ(SceneName(), "LastSence") << "the hero arrived in the next scene\n" << log;
  EXPECT_NEAR(Object("Player")["position"]["x"].get<float>(), -7, 0.5f) << "at the last scene's start side";

  const auto bosses = Stored<game::BossData>("Key_BossData0");
  ASSERT_TRUE(bosses);
  EXPECT_EQ(bosses->typeResourcesScenes, std::vector<Scene>{Scene::Cave});
  const auto opened = Stored<game::BossData>("Key_DutyScene0");
  ASSERT_TRUE(opened);
  EXPECT_NE(std::find(opened->typeResourcesScenes.begin(), opened->typeResourcesScenes.end(), Scene::Cave),
            opened->typeResourcesScenes.end())
      << "the cave's missions opened on its first entry";
  EXPECT_EQ(Duty(TypeResourcesDuty::Duty_Collection_Jewel), (std::pair{3, 3})) << "the three jewels counted";
  EXPECT_EQ(Duty(TypeResourcesDuty::Duty_Destroy_The_Boss_Cave), (std::pair{1, 1})) << "the brood mother counted";
  EXPECT_EQ(Held(game::TypeResourcesItemData::ItemStone), 0) << "the gate took the three stones";

  const auto checkpoint = Stored<game::PositionPlayer>("Key_PositionPlayer0");
  ASSERT_TRUE(checkpoint);
  EXPECT_EQ(checkpoint->typeResourcesScenes, Scene::Cave) << "the waymark before the gate";
  EXPECT_NEAR(checkpoint->position.x, 28.8f, 1e-4f);
}

// ---- The chain: one process from a new device's empty save folder, as a
// player meets the game: the loader, the lobby's notice, a guest named Ann
// aged 18+, slot 0 chosen new, the first-play guide paged through in _Sample,
// then the whole road, each level's own steps one after the other: Valley,
// Castle, Forest, Swamp and Cave, their four lords beaten, into the last
// scene. Its start recorded the slot's play time as the finish; the stone
// shows it, and the lobby's leaderboard lists Ann with it.

TEST_F(LevelRunTest, ANewGuestPlaysFromTheLoaderThroughEveryLevelToTheFinish) {
  using game::TypeResourcesScenes;
  ASSERT_NO_FATAL_FAILURE(Play("Chain"));
  ASSERT_EQ(SceneName(), "LastSence") << log;
  const json& hero = Object("Player");
  EXPECT_NEAR(hero["position"]["x"].get<float>(), -7, 0.3f) << "at the last scene's start side";
  EXPECT_GT(Field("Player", "PlayerInfor", "health").get<float>(), 0);

  const auto user = StoredText("Key_UserID"), profile = StoredText("Key_UserInfor");
  const auto slot = StoredText("Key_Slot"), played = StoredText("Key_TimePlayGame0");
  ASSERT_TRUE(user && profile) << "the guest signed in";
  EXPECT_TRUE(game::DataManager::IsCloudUserID(*user)) << *user;
  EXPECT_EQ(game::SaveJson::Read<game::PlayerDataInfor>(*profile).Name, "Ann");
  EXPECT_EQ(slot, "0") << "the new slot";
  ASSERT_TRUE(played);

  const auto resources = Stored<game::UIResourcesData>("Key_Resources0");
  ASSERT_TRUE(resources);
  EXPECT_FALSE(resources->start) << "the guide ran to its end";
  const auto bosses = Stored<game::BossData>("Key_BossData0");
  ASSERT_TRUE(bosses);
  EXPECT_EQ(bosses->typeResourcesScenes,
            (std::vector<TypeResourcesScenes>{TypeResourcesScenes::Castle, TypeResourcesScenes::Forest,
                                              TypeResourcesScenes::Swamp, TypeResourcesScenes::Cave}))
      << "the four lords, in the order the road meets them";

  // The finish is the play time as the last scene started, a second or two
  // before the run's end, and no more than the run's own length.
  const auto finish = Stored<game::FinishGame>("Key_TimeFinishGame");
  ASSERT_TRUE(finish) << "the last scene recorded the finish";
  EXPECT_TRUE(finish->finish);
  const std::int64_t playedAtEnd = std::stoll(*played);
  EXPECT_LT(finish->time, game::FinishGame::kMaxTime);
  EXPECT_GT(finish->time, 0);
  EXPECT_LE(finish->time, playedAtEnd);
  EXPECT_GE(finish->time, playedAtEnd - 3) << "recorded as the scene started";
  EXPECT_LE(finish->time, FramesOf(kRoutes / "Chain.input") / 60) << "no more play time than the run lasted";
  EXPECT_EQ(finish->numberLeaderBoard, game::FinishGame::kLeaderBoardBase - finish->time);
  const std::string shown = Clock(finish->time);
  EXPECT_EQ(Field("FinishBoard/Time", "Text", "text"), shown) << "the stone shows the finish";

  // The lobby on the same device, its leaderboard button tapped: Ann's finish heads the embedded board.
  ASSERT_NO_FATAL_FAILURE(OpenLeaderboard());
  EXPECT_TRUE(Object(kBoard)["activeInHierarchy"].get<bool>()) << "the tap missed the leaderboard button";
  for (const char* row : {"List/Content/Row1", "You"}) {
    SCOPED_TRACE(row);
    const std::string at = std::string(kBoard) + "/Window/" + row + "/";
    EXPECT_EQ(Field(at + "Level", "Text", "text"), "1");
    EXPECT_EQ(Field(at + "Name", "Text", "text"), "Ann");
    EXPECT_EQ(Field(at + "Time", "Text", "text"), shown);
  }
  EXPECT_EQ(Field(std::string(kBoard) + "/Window/List/Content/Row2/Name", "Text", "text"), "") << "Ann alone";
}

}  // namespace
