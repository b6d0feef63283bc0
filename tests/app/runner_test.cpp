// The runner as a player's machine meets it: the real `game` executable in a
// child process, with a fresh save folder and home, its exit status and log.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/save/KeyData.h"
#include "core/save/LoadSceneData.h"
#include "core/save/SettingPara.h"
#include "core/save/DataManager.h"
#include "core/save/PlayerDataInfor.h"
#include "core/save/PositionPlayer.h"
#include "core/save/SaveGame.h"
#include "core/save/SaveJson.h"
#include "core/save/StoneData.h"
#include "core/save/TelePost.h"
#include "core/save/UIResourcesData.h"
#include "engine/EngineModules.h"
#include "engine/cloud/CloudServices.h"
#include "engine/runtime/Application.h"
#include "engine/store/Preferences.h"
#include "meta/lobby/LobbyManager.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Only a guard against a hung child: every wait below ends on a condition.
constexpr auto kGuard = 60s;

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per process too, so two test runs on one machine never share one.
    dir = fs::temp_directory_path() / "game-runner-tests" / std::to_string(getpid()) /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (out >= 0) close(out);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  // Starts the runner; its stdout and stderr come to `out`. Without a
  // --save-dir of its own it keeps its store in this test's folder.
  void Start(std::vector<std::string> args) {
    bool ownSaveDir = false;
    for (const auto& a : args) ownSaveDir = ownSaveDir || a == "--save-dir";
    if (!ownSaveDir) args.insert(args.end(), {"--save-dir", dir.string()});
    args.insert(args.begin(), GAME_RUNNER);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The player's real store is never in reach: home and data folder are this test's.
    std::vector<std::string> env = {"HOME=" + dir.string(), "XDG_DATA_HOME=" + dir.string()};
    for (char** e = environ; *e; ++e)
      if (std::string_view(*e).rfind("HOME=", 0) != 0 && std::string_view(*e).rfind("XDG_DATA_HOME=", 0) != 0)
        env.push_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const int rc = posix_spawn(&pid, GAME_RUNNER, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    out = pipeFds[0];
    ASSERT_EQ(rc, 0) << "cannot start " << GAME_RUNNER;
  }

  // Reads the runner's output until it holds `text` (true) or ends (false).
  bool ReadUntil(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + kGuard;
    while (log.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd p{out, POLLIN, 0};
      if (left <= 0ms || poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
      char buf[4096];
      const ssize_t n = read(out, buf, sizeof buf);
      if (n <= 0) return false;
      log.append(buf, static_cast<size_t>(n));
    }
    return true;
  }

  // Reads the rest of the output and waits for the exit; the exit status, or
  // 1000 + the signal that ended the process.
  int Finish() {
    ReadUntil("\x01 never written");
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  }

  int Run(std::vector<std::string> args) {
    Start(std::move(args));
    return Finish();
  }

  std::string Write(const std::string& name, const std::string& text) {
    const fs::path path = dir / name;
    std::ofstream(path) << text;
    return path.string();
  }

  // The replays play a slot that has seen the first-play guide, which would
  // take the control a few seconds in; `record` is what else the slot holds.
  void PlantSeenGuide(game::UIResourcesData record = {}) const {
    record.start = false;
    engine::Preferences::Open(dir.string());
    game::SaveGame::SaveData(game::SaveJson::Write(record), "Key_ResourcesKey_Slot", false);
    engine::Preferences::Close();
  }

  fs::path dir;
  pid_t pid = -1;
  int out = -1;
  std::string log;
};

// A run that ends normally says so; the refusals below are not a broken harness.
TEST_F(RunnerTest, AShortHeadlessRunEndsWithStatusZero) {
  EXPECT_EQ(Run({"--headless", "--fixed-clock", "--frames", "3"}), 0) << log;
  EXPECT_NE(log.find("Running the scene Loader"), std::string::npos) << "the first scene of the build\n" << log;
  const std::string shot = (dir / "shot.png").string();
  EXPECT_EQ(Run({"--offscreen", "--fixed-clock", "--frames", "2", "--screenshot", shot}), 0) << log;
  EXPECT_NE(log.find("Screenshot written to " + shot), std::string::npos) << log;
}

// Every output that cannot be written, and every request that cannot be met,
// fails the run with a line that says why; nothing says it was written.
TEST_F(RunnerTest, FailedOutputsAndRefusedRequestsFailTheRun) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const std::string nan = Write("nan.input", "1 key down A\n2 pointer down 0 nan 5\n");
  const std::string shot = (dir / "none.png").string();
  const std::string ftp = Write("ftp.json", R"({"backend":"ftp"})");
  const std::string http = Write("http.json", R"({"backend":"rest","databaseUrl":"http://db.example.net"})");
  const Case cases[] = {
      {{"--headless", "--frames", "1", "--services", ftp}, "backend: 'ftp' is neither"},
      {{"--headless", "--frames", "1", "--services", http}, "databaseUrl: 'http://db.example.net' is plain http"},
      {{"--headless", "--frames", "1", "--services", (dir / "none.json").string()}, "--services: "},
      {{"--headless", "--frames", "1", "--services", ""}, "--services: needs a file or folder name"},
      {{"--headless", "--frames", "1", "--deep-link", "game://signin?code=x"}, "--deep-link: this build has no sign-in"},
      {{"--headless", "--frames", "2", "--record", "/dev/full"},
       "record file /dev/full: cannot be written at its start: No space left on device"},
      {{"--headless", "--frames", "2", "--record", "/proc/version"}, "record file /proc/version: cannot be written"},
      {{"--offscreen", "--frames", "2", "--screenshot", "/dev/full"}, "Screenshot: /dev/full: cannot write the PNG"},
      {{"--offscreen", "--frames", "0", "--screenshot", shot}, "--frames 0 draws none"},
      {{"--headless", "--frames", "1", "--scene", "Empty", "--dump-state", "/dev/full"},
       "could not write the state dump to /dev/full"},
      {{"--headless", "--frames", "1", "--save-dir", ""}, "--save-dir: needs a file or folder name"},
      {{"--headless", "--frames", "1", "--record", ""}, "--record: needs a file or folder name"},
      {{"--headless", "--frames", "1", "--width", "65536"}, "--width: Value 65536 not in range 1 to 8192"},
      {{"--headless", "--frames", "1", "--height", "8193"}, "--height: Value 8193 not in range 1 to 8192"},
      {{"--headless", "--frames", "1", "--input", "/dev/zero"},
       "input file /dev/zero, line 1: longer than 65536 bytes"},
      {{"--headless", "--frames", "1", "--input", nan}, ", line 2: 'nan 5' is not a position"},
  };
  for (const Case& c : cases) {
    log.clear();
    std::string all;
    for (const auto& a : c.args) all += " " + a;
    SCOPED_TRACE(all);
    const int status = Run(c.args);
    EXPECT_TRUE(status != 0 && status < 128) << status << "\n" << log;
    EXPECT_NE(log.find(c.says), std::string::npos) << log;
    EXPECT_EQ(log.find("Screenshot written"), std::string::npos) << log;
  }
  EXPECT_FALSE(fs::exists(shot));
  EXPECT_FALSE(fs::exists(dir / "sidescroller")) << "an empty --save-dir reached the default store";
}

// Ctrl-C, a session's end and a closed terminal: the game quits as a closed
// window does. The store's last save holds what was never flushed (here the
// teleport arrival, cleared at the scene's start and written without a
// commit), the state dump of the quit path is written, and the exit status
// tells the signal as a shell would.
TEST_F(RunnerTest, StopSignalsEndTheGameThroughItsQuit) {
  const std::string key = "Key_TelePostKey_Slot";
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
      game::TelePost arriving;
      arriving.move = true;
      engine::Preferences::Open(dir.string());
      game::SaveGame::SaveData(game::SaveJson::Write(arriving), key, false);
      engine::Preferences::Close();
    }
    const std::string dump = (dir / "state.json").string();
    log.clear();
    Start({"--headless", "--scene", "_Sample", "--dump-state", dump});
    // The handlers are in place before the scene loads; at least one frame runs after the signal.
    ASSERT_TRUE(ReadUntil("Running the scene _Sample")) << log;
    ASSERT_EQ(kill(pid, signal), 0);
    EXPECT_EQ(Finish(), 128 + signal) << log;
    EXPECT_NE(log.find("Quitting on "), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(dump));

    engine::Preferences::Open(dir.string());
    const auto stored = game::SaveGame::LoadData(key);
    engine::Preferences::Close();
    ASSERT_TRUE(stored);
    EXPECT_FALSE(game::SaveJson::Read<game::TelePost>(*stored).move) << *stored;
  }
}

// The replay from _Sample's checkpoint over the plank, the high block and the
// hanging wall to the exit: Valley starts at its start side and fades in, and
// the store keeps the checkpoint.
TEST_F(RunnerTest, TheSampleRunOverTheJumpsEndsInValleysStartSide) {
  PlantSeenGuide();
  const std::string dump = (dir / "state.json").string();
  ASSERT_EQ(Run({"--headless", "--scene", "_Sample", "--fixed-clock", "--seed", "1", "--frames", "1500", "--input",
                 GAME_FIXTURE_DIR "/play/sample_to_valley.input", "--dump-state", dump}),
            0)
      << log;
  const auto scenes = nlohmann::json::parse(std::ifstream(dump));
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0]["scene"], "Valley");
  auto object = [&](const std::string& path) -> const nlohmann::json& {
    for (const auto& o : scenes[0]["objects"])
      if (o["path"] == path) return o;
    throw std::runtime_error("no " + path + " in the dump");
  };
  auto field = [](const nlohmann::json& o, const char* type, const char* name) -> const nlohmann::json& {
    for (const auto& c : o["components"])
      if (c["type"] == type) return c["fields"][name];
    throw std::runtime_error(std::string("no ") + type);
  };
  const auto& hero = object("Player");
  EXPECT_NEAR(hero["position"]["x"].get<float>(), -7, 1e-3f);
  EXPECT_TRUE(field(hero, "PlayerController", "checkGround").get<bool>());
  EXPECT_EQ(hero["localScale"]["x"], 1) << "facing right";
  for (const auto& c : hero["components"]) {
    if (c["type"] == "PlayerController") {
      EXPECT_TRUE(c["enabled"].get<bool>()) << "control is back";
    }
  }
  EXPECT_FALSE(object("GameManager/Canvas/ImageUI")["activeInHierarchy"].get<bool>()) << "faded in";
  const auto& camera = object("CameraRig/Main Camera");
  const float cameraX = camera["position"]["x"];
  const auto limitX = field(camera, "CameraFollowPlayer", "distanceCamera_X");
  EXPECT_GE(cameraX, limitX["x"].get<float>());
  EXPECT_LE(cameraX, limitX["y"].get<float>());
  EXPECT_LT(std::abs(cameraX - std::max(-7.0f, limitX["x"].get<float>())), 0.5f) << "near the hero";

  engine::Preferences::Open(dir.string());
  const auto scenesRecord = game::SaveGame::LoadData("Key_LoadSceneKey_Slot");
  const auto checkpoint = game::SaveGame::LoadData("Key_PositionPlayerKey_Slot");
  const auto posts = game::SaveGame::LoadData("Key_TelePostKey_Slot");
  engine::Preferences::Close();
  ASSERT_TRUE(scenesRecord && checkpoint);
  for (const auto& e : game::SaveJson::Read<game::LoadSceneData>(*scenesRecord).sceneInfor) {
    if (e.typeResourcesScenes == game::TypeResourcesScenes::Valley) {
      EXPECT_FALSE(e.load) << "the entry is used up";
    }
  }
  const auto p = game::SaveJson::Read<game::PositionPlayer>(*checkpoint);
  EXPECT_EQ(p.typeResourcesScenes, game::TypeResourcesScenes::_Sample);
  EXPECT_NEAR(p.position.x, -4, 1e-4f);
  EXPECT_NEAR(p.position.y, -2.2f, 1e-4f);
  EXPECT_EQ(p.direction, 1);
  if (posts) {
    EXPECT_FALSE(game::SaveJson::Read<game::TelePost>(*posts).move);
  }
}

// The replay that walks the hero into _Sample's spikes until health is gone
// and answers "no" while the death clip plays: _Sample reloads behind the
// fade, the hero back at the checkpoint with half health and mana.
TEST_F(RunnerTest, DyingOnTheSpikesAndAnsweringNoContinuesAtTheCheckpointWithHalf) {
  PlantSeenGuide();
  const std::string dump = (dir / "state.json").string();
  ASSERT_EQ(Run({"--headless", "--scene", "_Sample", "--fixed-clock", "--seed", "1", "--frames", "900", "--input",
                 GAME_FIXTURE_DIR "/play/sample_spikes_continue.input", "--dump-state", dump}),
            0)
      << log;
  const auto scenes = nlohmann::json::parse(std::ifstream(dump));
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0]["scene"], "_Sample");
  const nlohmann::json* hero = nullptr;
  for (const auto& o : scenes[0]["objects"])
    if (o["path"] == "Player") hero = &o;
  ASSERT_NE(hero, nullptr);
  EXPECT_NEAR((*hero)["position"]["x"].get<float>(), -4, 1e-3f);
  EXPECT_NEAR((*hero)["position"]["y"].get<float>(), -2.2f, 0.01f) << "settled on the plank";
  std::map<std::string, nlohmann::json> parts;
  for (const auto& c : (*hero)["components"]) parts[c["type"]] = c;
  EXPECT_EQ(parts["PlayerInfor"]["fields"]["health"], 50);
  EXPECT_EQ(parts["PlayerInfor"]["fields"]["mana"], 50);
  EXPECT_FALSE(parts["DamageReceiverOfPlayer"]["fields"]["death"].get<bool>());
  EXPECT_TRUE(parts["PlayerController"]["enabled"].get<bool>()) << "control is back after the fade-in";

  engine::Preferences::Open(dir.string());
  const auto resources = game::SaveGame::LoadData("Key_ResourcesKey_Slot");
  engine::Preferences::Close();
  ASSERT_TRUE(resources);
  const auto r = game::SaveJson::Read<game::UIResourcesData>(*resources);
  EXPECT_EQ(r.hp, 50);
  EXPECT_EQ(r.mana, 50);
  EXPECT_EQ(r.damage, 1);
  EXPECT_EQ(r.gold, game::UIResourcesData{}.gold) << "gold unchanged";
}

// The mana a skill object's template costs, as authored.
float SkillCost(const std::string& name) {
  const auto t = nlohmann::json::parse(std::ifstream(std::string(GAME_DATA_DIR) + "/templates/" + name + ".json"));
  float cost = -1;
  auto walk = [&](auto& self, const nlohmann::json& o) -> void {
    for (const auto& c : o.value("components", nlohmann::json::array()))
      if (c.contains("lossMana")) cost = c["lossMana"];
    for (const auto& child : o.value("children", nlohmann::json::array())) self(self, child);
  };
  walk(walk, t);
  return cost;
}

// The combat replay from a fresh slot: the hero runs over the plank, the
// earth and the mud, breaks the near crate with the first hit of a ground
// combo, strikes 2 and 3 and 1 again, jumps for the air combo 4-5-6, lands
// and dashes, then casts Skill_1 while the dash cools down. (Frame 351 of it, drawn
// offscreen, shows the second pose of hit 1, its slash and the mud's dust.)
TEST_F(RunnerTest, TheCombatReplayBreaksTheNearCrateWithBothCombosAndDashes) {
  // The dash comes at frame 530 and cools down for 60 frames; a cast fits in between.
  constexpr int kFrames = 575;
  constexpr int kEarth = 0;  // the hero's surface kinds: earth, plank, stone, mud
  PlantSeenGuide();

  const std::string dump = (dir / "state.json").string();
  ASSERT_EQ(Run({"--headless", "--scene", "_Sample", "--fixed-clock", "--seed", "1", "--frames",
                 std::to_string(kFrames), "--input", GAME_FIXTURE_DIR "/play/combat.input", "--dump-state", dump}),
            0)
      << log;
  const auto scenes = nlohmann::json::parse(std::ifstream(dump));
  ASSERT_EQ(scenes.size(), 1u);
  ASSERT_EQ(scenes[0]["scene"], "_Sample");
  auto find = [&](const std::string& path) -> const nlohmann::json* {
    for (const auto& o : scenes[0]["objects"])
      if (o["path"] == path) return &o;
    return nullptr;
  };
  auto fields = [](const nlohmann::json* o, const char* type) -> const nlohmann::json& {
    for (const auto& c : (*o)["components"])
      if (c["type"] == type) return c["fields"];
    throw std::runtime_error(std::string("no ") + type);
  };
  EXPECT_EQ(find("CrateNear"), nullptr) << "the near crate broke";
  EXPECT_NE(find("CrateFar"), nullptr) << "the far one is out of reach";

  const nlohmann::json* pool = find("SkillManager");
  ASSERT_NE(pool, nullptr);
  const auto& objectsOld = fields(pool, "SkillManager")["objectsOld"];
  EXPECT_EQ(objectsOld[0]["allGameObject"].size(), 1u) << "the cast's skill";
  for (size_t n = 1; n <= 6; ++n) {
    EXPECT_EQ(objectsOld[n]["allGameObject"].size(), 1u) << "pool " << n << ", hit 1 reused for its second stroke";
  }

  const nlohmann::json* hero = find("Player");
  ASSERT_NE(hero, nullptr);
  const auto& skill = fields(hero, "PlayerSkill");
  EXPECT_EQ(skill["AttackCurrent"], 0) << "the air combo ended on landing";
  const float left = skill["timeEnableDashCurrent"];
  EXPECT_GT(left, 0) << "the dash still cools down";
  const nlohmann::json* fill = find("UICanvas/safe/Controls/Dash/CountdownDash");
  ASSERT_NE(fill, nullptr);
  EXPECT_FLOAT_EQ(fields(fill, "Image")["fillAmount"].get<float>(), left / skill["timeEnableDash"].get<float>());
  // The strokes carried the hero out of the mud onto the earth, where it landed and dashed.
  EXPECT_EQ(fields(hero, "PlayerController")["layerIndex"], kEarth);
  EXPECT_EQ(fields(hero, "PlayerEffect")["indexOldLayer"], kEarth) << "the last surface";
  EXPECT_EQ(fields(hero, "PlayerInfor")["health"], 100);

  engine::Preferences::Open(dir.string());
  const auto resources = game::SaveGame::LoadData("Key_ResourcesKey_Slot");
  engine::Preferences::Close();
  ASSERT_TRUE(resources);
  const auto stored = game::SaveJson::Read<game::UIResourcesData>(*resources);
  EXPECT_EQ(stored.hp, 100);
  EXPECT_EQ(stored.mana, 100 - SkillCost("Player_Skill_1")) << "the cast paid for Skill_1";
}

// A slot with the aimed bolt equipped: the hero stops on the plank, aims by
// dragging from the skill button and lets go. The bolt crosses the gap and
// breaks the crate on the high block, and the slot pays the bolt's mana.
TEST_F(RunnerTest, TheAimedBoltBreaksTheFarCrateAndPaysItsMana) {
  const std::string key = "Key_ResourcesKey_Slot";
  {
    game::UIResourcesData equipped;
    equipped.start = false;  // the guide was seen
    equipped.typeResourcesItemData = game::TypeResourcesItemData::Skill_2;
    engine::Preferences::Open(dir.string());
    game::SaveGame::SaveData(game::SaveJson::Write(equipped), key, false);
    engine::Preferences::Close();
  }
  const std::string dump = (dir / "state.json").string();
  ASSERT_EQ(Run({"--headless", "--scene", "_Sample", "--fixed-clock", "--seed", "1", "--frames", "560", "--input",
                 GAME_FIXTURE_DIR "/play/aimed_shot.input", "--dump-state", dump}),
            0)
      << log;
  const auto scenes = nlohmann::json::parse(std::ifstream(dump));
  ASSERT_EQ(scenes.size(), 1u);
  bool farCrate = false, nearCrate = false;
  for (const auto& o : scenes[0]["objects"]) {
    farCrate = farCrate || o["path"] == "CrateFar";
    nearCrate = nearCrate || o["path"] == "CrateNear";
  }
  EXPECT_FALSE(farCrate) << "the bolt broke the crate across the gap";
  EXPECT_TRUE(nearCrate) << "the hero hopped over the near one";

  engine::Preferences::Open(dir.string());
  const auto resources = game::SaveGame::LoadData(key);
  engine::Preferences::Close();
  ASSERT_TRUE(resources);
  const auto stored = game::SaveJson::Read<game::UIResourcesData>(*resources);
  EXPECT_EQ(stored.typeResourcesItemData, game::TypeResourcesItemData::Skill_2);
  EXPECT_EQ(stored.mana, 100 - SkillCost("Player_Skill_2"));
}

// The goblin's den with a planted slot: play time 100 and a stone record
// naming the caster (due at 50), the chest (opened, 0) and the pickup (taken,
// -1). The replay fights the goblin: its club strikes the hero once, the hero
// kills it and its gold flies to the hero. Frame A, once the gold is in:
// the goblin hidden and recorded with its return moment, the gold and the
// hit in the resources, every drop back in the pool. Frame B, at the pass
// that first reads a play time past that moment: both enemy entries gone,
// the chest's and the pickup's kept, and the goblin back at its start with
// full health.
class EnemyLootTest : public RunnerTest {
 protected:
  static constexpr int kGoblin = 11, kCaster = 12, kChest = 14, kPickup = 15;
  static constexpr std::int64_t kPlanted = 100;  // seconds of play
  static constexpr int kFrameA = 860;   // the last coin credited
  static constexpr int kFrameB = 1891;  // the first pass past the goblin's return moment (play time 131)

  void Plant() {
    PlantSeenGuide();
    game::StoneData stones;
    for (auto [id, time] : {std::pair{kCaster, 50}, {kChest, 0}, {kPickup, -1}})
      stones.Add(id, game::TypeResourcesScenes::_Sample, time);
    engine::Preferences::Open(dir.string());
    game::SaveGame::SaveData(std::to_string(kPlanted), "Key_TimePlayGameKey_Slot", false);
    game::SaveGame::SaveData(game::SaveJson::Write(stones), "Key_StoneDataKey_Slot", false);
    engine::Preferences::Close();
  }
  nlohmann::json Replay(int frames) {
    const std::string dump = (dir / ("state" + std::to_string(frames) + ".json")).string();
    EXPECT_EQ(Run({"--headless", "--scene", "_Sample", "--fixed-clock", "--seed", "7", "--frames",
                   std::to_string(frames), "--input", GAME_FIXTURE_DIR "/play/enemy_loot.input", "--dump-state", dump}),
              0)
        << log;
    auto scenes = nlohmann::json::parse(std::ifstream(dump));
    EXPECT_EQ(scenes.size(), 1u);
    return scenes[0];
  }
  static const nlohmann::json& Object(const nlohmann::json& scene, const std::string& path) {
    for (const auto& o : scene["objects"])
      if (o["path"] == path) return o;
    throw std::runtime_error("no " + path + " in the dump");
  }
  static const nlohmann::json& Field(const nlohmann::json& o, const char* type, const char* name) {
    for (const auto& c : o["components"])
      if (c["type"] == type) return c["fields"][name];
    throw std::runtime_error(std::string("no ") + type);
  }
  std::vector<game::StoneData::StoneScene::TimeAndID> Stones() {
    engine::Preferences::Open(dir.string());
    const auto text = game::SaveGame::LoadData("Key_StoneDataKey_Slot");
    engine::Preferences::Close();
    if (!text) return {};
    for (const auto& s : game::SaveJson::Read<game::StoneData>(*text).stoneScenes)
      if (s.typeResourcesScenes == game::TypeResourcesScenes::_Sample) return s.id;
    return {};
  }
  std::string Describe(const std::vector<game::StoneData::StoneScene::TimeAndID>& pairs) {
    std::string out;
    for (const auto& p : pairs) out += "(" + std::to_string(p.id) + ", " + std::to_string(p.time) + ") ";
    return out;
  }
};

TEST_F(EnemyLootTest, TheGoblinStrikesOnceDiesWithGoldThatFliesToTheHeroAndReturnsAfterItsDelay) {
  Plant();
  const nlohmann::json a = Replay(kFrameA);
  const auto& goblin = Object(a, "Enemy_Goblin/Body");
  EXPECT_FALSE(goblin["activeInHierarchy"].get<bool>()) << "hidden after its death";
  EXPECT_TRUE(Field(goblin, "EnemyController", "isDead").get<bool>());
  EXPECT_TRUE(Object(a, "Enemy_Caster/Body")["activeInHierarchy"].get<bool>()) << "due at the start: back at the first pass";
  EXPECT_FALSE(Object(a, "Chest")["activeInHierarchy"].get<bool>()) << "opened before: stays away";
  for (const auto& o : a["objects"]) EXPECT_NE(o["path"], "Pickup_HP") << "taken before: destroyed";
  int gold = 0;
  for (const auto& o : a["objects"]) {
    const std::string path = o["path"];
    if (path.rfind("ItemManager/", 0) != 0 || path.find('/', 12) != std::string::npos) continue;
    EXPECT_FALSE(o["activeInHierarchy"].get<bool>()) << path << " still out";
    gold += path == "ItemManager/Drop_Gold";
  }
  EXPECT_GE(gold, 2);
  EXPECT_LE(gold, 4);
  const float strike = 20;  // the club's damage, authored on the goblin's hitbox
  EXPECT_EQ(Field(Object(a, "Player"), "PlayerInfor", "health").get<float>(), 100 - strike) << "one strike, no touch";

  const auto pairs = Stones();
  ASSERT_EQ(pairs.size(), 3u) << Describe(pairs);
  EXPECT_EQ(pairs[0].id, kChest);
  EXPECT_EQ(pairs[1].id, kPickup);
  EXPECT_EQ(pairs[2].id, kGoblin);
  const std::int64_t apear = Field(goblin, "EnemyController", "apear");
  EXPECT_GT(pairs[2].time, kPlanted + apear) << "the play time at the death went on from the planted one";
  EXPECT_LT(pairs[2].time, kPlanted + apear + kFrameA / 60 + 1);
  engine::Preferences::Open(dir.string());
  const auto resources = game::SaveGame::LoadData("Key_ResourcesKey_Slot");
  engine::Preferences::Close();
  ASSERT_TRUE(resources);
  const auto r = game::SaveJson::Read<game::UIResourcesData>(*resources);
  EXPECT_EQ(r.gold, game::UIResourcesData{}.gold + gold) << "one gold per coin";
  EXPECT_EQ(r.hp, 100 - strike);
}

TEST_F(EnemyLootTest, AtThePassPastItsMomentTheGoblinIsBackAtItsStartWithFullHealth) {
  Plant();
  const nlohmann::json b = Replay(kFrameB);
  const auto pairs = Stones();
  ASSERT_EQ(pairs.size(), 2u) << Describe(pairs);
  EXPECT_EQ(pairs[0].id, kChest);
  EXPECT_EQ(pairs[0].time, 0);
  EXPECT_EQ(pairs[1].id, kPickup);
  EXPECT_EQ(pairs[1].time, -1);
  const auto& goblin = Object(b, "Enemy_Goblin/Body");
  const auto& root = Object(b, "Enemy_Goblin");
  EXPECT_TRUE(goblin["activeInHierarchy"].get<bool>());
  for (const char* axis : {"x", "y", "z"})
    EXPECT_NEAR(goblin["position"][axis].get<float>(), root["position"][axis].get<float>(), 1e-4f)
        << axis << ": at the local origin";
  EXPECT_EQ(Field(goblin, "EnemyController", "currentHp"), Field(goblin, "EnemyController", "maxHp"));
  EXPECT_FALSE(Field(goblin, "EnemyController", "isDead").get<bool>());
}

// ---- two devices of one account on one cloud folder ----

class TwoDevicesTest : public RunnerTest {
 protected:
  static constexpr const char* kUser = "abc";
  static std::string Node() { return std::string("UserID: ") + kUser; }

  // The plain text of each key in a device's store; "<none>" for a key it lacks.
  static std::map<std::string, std::string> StoreOf(const fs::path& saveDir, const std::vector<std::string>& keys) {
    engine::Preferences::Open(saveDir.string());
    std::map<std::string, std::string> all;
    for (const std::string& key : keys) all[key] = game::SaveGame::LoadData(key).value_or("<none>");
    engine::Preferences::Close();
    return all;
  }
  static void PlantLocal(const fs::path& saveDir, const std::map<std::string, std::string>& keys) {
    engine::Preferences::Open(saveDir.string());
    for (const auto& [key, text] : keys) game::SaveGame::SaveData(text, key, false);
    engine::Preferences::Close();
  }
  // The value at a path of the embedded cloud database in `cloudDir`; "" when missing.
  static std::string CloudValue(const fs::path& cloudDir, const std::string& path) {
    engine::CloudServices::SetCloudDirectory(cloudDir.string());
    engine::Task<engine::DataSnapshot> read = engine::CloudServices::RootReference().Child(path).GetValueAsync();
    engine::CloudServices::Shutdown();
    return read.IsCompletedSuccessfully() && read.Result().Exists() ? read.Result().GetRawJsonValue() : "";
  }
  static void PlantCloud(const fs::path& cloudDir, const std::string& path, const std::string& json) {
    engine::CloudServices::SetCloudDirectory(cloudDir.string());
    engine::Task<> write = engine::CloudServices::RootReference().Child(path).SetRawJsonValueAsync(json);
    engine::CloudServices::Shutdown();
    ASSERT_TRUE(write.IsCompletedSuccessfully()) << write.Error();
  }
  static nlohmann::json ObjectAt(const nlohmann::json& scene, const std::string& path) {
    for (const auto& o : scene["objects"])
      if (o["path"] == path) return o;
    return {};
  }
  static nlohmann::json FieldsOf(const nlohmann::json& object, const std::string& type) {
    for (const auto& c : object["components"])
      if (c["type"] == type) return c["fields"];
    return {};
  }
};

// A plays slot 2 on a device whose store and cloud node hold the account as
// sign-in leaves them; B, a new device that holds only the user id, restores
// the node at launch and its lobby shows A's slot with A's time.
TEST_F(TwoDevicesTest, ASlotPlayedOnOneDeviceIsRestoredOnTheOtherAndShownInItsLobby) {
  const fs::path a = dir / "A", b = dir / "B", cloud = dir / "cloud";
  for (const fs::path& d : {a, b, cloud}) fs::create_directories(d);
  engine::Application::SetContentDirectory(GAME_DATA_DIR);
  engine::RegisterEngineTypes();  // the service settings asset
  const std::string profile = game::SaveJson::Write(game::PlayerDataInfor("Ann", "20", 0));
  PlantLocal(a, {{"Key_UserID", kUser}, {"Key_UserInfor", profile}});
  PlantCloud(cloud, Node() + "/Key_UserInfor", profile);

  // Loader, then the lobby: Play, then the third row (slot 2); _Sample past
  // the longest wait between two play-time saves, then the quit saves again.
  // The lobby is built in the background, so how many frames it takes
  // depends on the machine: Play is tapped until the slot menu must be open
  // (where the same spot falls between two rows), then the row.
  std::string tapsA;
  for (int frame = 200; frame <= 280; frame += 40)
    tapsA += std::to_string(frame) + " pointer down 0 580 410\n" + std::to_string(frame + 2) + " pointer up 0 580 410\n";
  const std::string inputA = Write("a.input", tapsA + "310 pointer down 0 580 260\n312 pointer up 0 580 260\n");
  const std::string dumpA = (dir / "a.json").string();
  ASSERT_EQ(Run({"--headless", "--fixed-clock", "--seed", "1", "--save-dir", a.string(), "--cloud-dir",
                 cloud.string(), "--device-id", "devA", "--input", inputA, "--frames", "1000", "--dump-state", dumpA}),
            0)
      << log;
  ASSERT_EQ(nlohmann::json::parse(std::ifstream(dumpA))[0]["scene"], "_Sample") << log;
  const std::string playedA = StoreOf(a, {"Key_TimePlayGame2"})["Key_TimePlayGame2"];
  ASSERT_GE(std::stoll(playedA), static_cast<long long>(game::DataManager::kPlayTimeSaveMax)) << playedA;
  const nlohmann::json node = nlohmann::json::parse(CloudValue(cloud, Node()));
  ASSERT_EQ(node["Key_TimePlayGame2"], std::stoll(playedA)) << node.dump();

  PlantLocal(b, {{"Key_UserID", kUser}});
  const std::string dumpB = (dir / "b.json").string(), shot = (dir / "b.png").string();
  // Play is tapped again and again while the restore may still run: once the
  // slot menu is open, the same spot falls between two rows.
  std::string tapsB;
  for (int frame = 200; frame <= 400; frame += 50)
    tapsB += std::to_string(frame) + " pointer down 0 580 410\n" + std::to_string(frame + 2) + " pointer up 0 580 410\n";
  const std::string inputB = Write("b.input", tapsB);
  ASSERT_EQ(Run({"--offscreen", "--fixed-clock", "--seed", "1", "--save-dir", b.string(), "--cloud-dir",
                 cloud.string(), "--device-id", "devB", "--input", inputB, "--frames", "460", "--dump-state", dumpB,
                 "--screenshot", shot}),
            0)
      << log;
  EXPECT_TRUE(fs::exists(shot));

  // Every key the node holds is in B's store as A holds it, record or text.
  std::vector<std::string> keys;
  for (const auto& [key, value] : node.items())
    if (key != "Key_UserIP") keys.push_back(key);
  const auto heldA = StoreOf(a, keys), heldB = StoreOf(b, keys);
  for (const std::string& key : keys)
    EXPECT_EQ(nlohmann::json::parse(heldB.at(key), nullptr, false), nlohmann::json::parse(heldA.at(key), nullptr, false))
        << key << ": A holds " << heldA.at(key) << ", B holds " << heldB.at(key);
  EXPECT_EQ(StoreOf(b, {"Key_UserID"})["Key_UserID"], kUser);
  EXPECT_EQ(nlohmann::json::parse(CloudValue(cloud, Node() + "/Key_UserIP")), (nlohmann::json{{"ip", "devB"}}))
      << "the device record names the device that restored last";

  const auto scenes = nlohmann::json::parse(std::ifstream(dumpB));
  ASSERT_EQ(scenes[0]["scene"], "Lobby") << log;
  EXPECT_TRUE(ObjectAt(scenes[0], "Lobby/SlotMenu")["activeSelf"].get<bool>()) << "the slot menu is open";
  const std::string shown =
      FieldsOf(ObjectAt(scenes[0], "Lobby/SlotMenu/Slot2/Time"), "Text")["text"].get<std::string>();
  EXPECT_EQ(shown, game::LobbyManager::FormatPlayTime(std::stoll(playedA)));
  EXPECT_TRUE(ObjectAt(scenes[0], "Lobby/SlotMenu/Slot2/Continue")["activeSelf"].get<bool>());
  EXPECT_FALSE(ObjectAt(scenes[0], "Lobby/SlotMenu/Slot0/Continue")["activeSelf"].get<bool>());
}

}  // namespace

// The first play of a slot and the map between reached posts, each a run of
// the real binary on slot 0 stored in a fresh directory, driven by taps and
// key presses through the input layer.
class FirstPlayTest : public RunnerTest {
 protected:
  void StoreSlot0(const game::LoadSceneData* entries = nullptr) const {
    engine::Preferences::Open(dir.string());
    game::SaveGame::SaveData("0", "Key_Slot", false);
    if (entries) game::SaveGame::SaveData(game::SaveJson::Write(*entries), "Key_LoadScene0", false);
    engine::Preferences::Close();
  }
  std::string Key(const std::string& key) const {
    engine::Preferences::Open(dir.string());
    const std::string text = game::SaveGame::LoadData(key).value_or("<none>");
    engine::Preferences::Close();
    return text;
  }
  nlohmann::json Replay(const char* scene, const char* input, int frames) {
    const std::string dump = (dir / "state.json").string();
    EXPECT_EQ(Run({"--headless", "--scene", scene, "--fixed-clock", "--seed", "5", "--save-dir", dir.string(),
                   "--frames", std::to_string(frames), "--input", std::string(GAME_FIXTURE_DIR "/play/") + input,
                   "--dump-state", dump}),
              0)
        << log;
    return nlohmann::json::parse(std::ifstream(dump))[0];
  }
  static const nlohmann::json& At(const nlohmann::json& scene, const std::string& path) {
    for (const auto& o : scene["objects"])
      if (o["path"] == path) return o;
    throw std::runtime_error("no " + path + " in the dump");
  }
  static const nlohmann::json& Field(const nlohmann::json& o, const char* type, const char* name) {
    for (const auto& c : o["components"])
      if (c["type"] == type) return c["fields"][name];
    throw std::runtime_error(std::string("no ") + type);
  }
};

// The guide, the sage, the settings and a rebound key, then Home: the run
// ends in the lobby, whose settings panel shows what was stored.
TEST_F(FirstPlayTest, TheGuideTheSageTheSettingsAndARebindingThenHomeToTheLobby) {
  StoreSlot0();
  // Up to just before Home: everything of the level is still there to see.
  const nlohmann::json level = Replay("_Sample", "sample_first_play.input", 515);
  ASSERT_EQ(level["scene"], "_Sample");
  EXPECT_FALSE(game::SaveJson::Read<game::UIResourcesData>(Key("Key_Resources0")).start) << "the guide was seen";
  EXPECT_FALSE(At(level, "UIGuidStart/GuidButton")["activeSelf"].get<bool>());
  EXPECT_TRUE(At(level, "NPC_Tutorial/Prompt")["activeSelf"].get<bool>()) << "the sage's prompt is back";
  EXPECT_GE(Field(At(level, "NPC_Tutorial"), "NPC_TUTORIAL", "index").get<int>(), 3) << "all three pages shown";
  for (const auto& c : At(level, "Player")["components"])
    if (c["type"] == "PlayerController") {
      EXPECT_TRUE(c["enabled"].get<bool>()) << "the control is back";
    }
  const auto setting = game::SaveJson::Read<game::SettingPara>(Key("Key_Setting"));
  EXPECT_EQ(setting.quality, 1);
  EXPECT_EQ(setting.audioBackground, 0.7f);
  EXPECT_EQ(setting.audioEffect, 0);
  EXPECT_EQ(setting.language, 1);
  EXPECT_EQ(Field(At(level, "UISetting/Panels/PanelSetting/Box/Title"), "Text", "text"), "Réglages");
  const auto keys = game::SaveJson::Read<game::KeyData>(Key("Key_Controller0"));
  ASSERT_EQ(keys.keyInfors.size(), 11u);
  EXPECT_EQ(keys.keyInfors[2].typeResourcesInputKey, game::TypeResourcesInputKey::Jump);
  EXPECT_EQ(keys.keyInfors[2].keyCode, 107);
  const auto& hint = At(level, "UICanvas/safe/Controls/Jump/KeyHint");
  EXPECT_EQ(Field(At(level, "UICanvas/safe/Controls/Jump/KeyHint/Text"), "Text", "text"), "K");
  EXPECT_EQ(Field(hint, "RectTransform", "sizeDelta"), (nlohmann::json{{"x", 10}, {"y", 10}}));

  fs::remove_all(dir);
  fs::create_directories(dir);
  StoreSlot0();
  const nlohmann::json lobby = Replay("_Sample", "sample_first_play.input", 700);
  ASSERT_EQ(lobby["scene"], "Lobby");
  const auto shown = Field(At(lobby, "UISetting"), "SettingManager", "settingPara");
  EXPECT_EQ(shown["quality"], 1);
  EXPECT_FLOAT_EQ(shown["audioBackground"].get<float>(), 0.7f);
  EXPECT_EQ(shown["audioEffect"], 0);
  EXPECT_EQ(shown["language"], 1);
  EXPECT_EQ(Field(At(lobby, "UISetting/Panels/PanelSetting/Box/Music/Slider"), "Slider", "value"), 7);
}

// Valley's post on a fresh slot: the meadow unlocked and grown, Valley
// locked; the meadow's row carries the hero to the meadow's post.
TEST_F(FirstPlayTest, ValleysPostOpensTheMapAndTheMeadowsRowCarriesTheHeroThere) {
  game::LoadSceneData entries;
  for (auto& e : entries.sceneInfor)
    if (e.typeResourcesScenes == game::TypeResourcesScenes::Valley) e.load = e.start = true;
  StoreSlot0(&entries);
  const nlohmann::json map = Replay("Valley", "valley_map.input", 220);
  ASSERT_EQ(map["scene"], "Valley");
  EXPECT_TRUE(At(map, "GameManager/Canvas/TeleMap")["activeSelf"].get<bool>());
  const auto& meadow = At(map, "GameManager/Canvas/TeleMap/Box/Row__Sample");
  EXPECT_TRUE(Field(meadow, "Button", "interactable").get<bool>());
  EXPECT_FLOAT_EQ(meadow["localScale"]["x"].get<float>(), 1.1f);
  EXPECT_FALSE(At(map, "GameManager/Canvas/TeleMap/Box/Row__Sample/Lock")["activeSelf"].get<bool>());
  EXPECT_FALSE(Field(At(map, "GameManager/Canvas/TeleMap/Box/Row_Valley"), "Button", "interactable").get<bool>());
  EXPECT_TRUE(At(map, "GameManager/Canvas/TeleMap/Box/Row_Valley/Lock")["activeSelf"].get<bool>());

  fs::remove_all(dir);
  fs::create_directories(dir);
  StoreSlot0(&entries);
  const nlohmann::json arrived = Replay("Valley", "valley_map.input", 470);
  ASSERT_EQ(arrived["scene"], "_Sample") << log;
  // Placed at the meadow's post, (30.5, -3.45), which lies in the ground
  // there: the first physics steps lift the hero onto it.
  EXPECT_NEAR(At(arrived, "Player")["position"]["x"].get<float>(), 30.5f, 1e-3f);
  EXPECT_NEAR(At(arrived, "Player")["position"]["y"].get<float>(), -2.195f, 1e-3f);
  const auto posts = game::SaveJson::Read<game::TelePost>(Key("Key_TelePost0"));
  EXPECT_FALSE(posts.move);
  bool sample = false, valley = false;
  for (const auto& p : posts.telePostElements) {
    if (p.typeResourcesScenes == game::TypeResourcesScenes::_Sample)
      sample = p.position.x == 30.5f && p.position.y == -3.45f;
    if (p.typeResourcesScenes == game::TypeResourcesScenes::Valley)
      valley = p.position.x == -6.5f && p.position.y == -2.4f;
  }
  EXPECT_TRUE(sample && valley) << "both posts are held";
}
