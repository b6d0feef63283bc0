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
#include <functional>
#include <iterator>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/RegisterCoreTypes.h"
#include "core/save/BossData.h"
#include "core/save/DataManager.h"
#include "core/save/FinishGame.h"
#include "core/save/KeyData.h"
#include "core/save/LoadSceneData.h"
#include "core/save/PlayerDataInfor.h"
#include "core/save/PositionPlayer.h"
#include "core/save/SaveGame.h"
#include "core/save/SaveJson.h"
#include "core/save/SettingPara.h"
#include "core/save/StoneData.h"
#include "core/save/TelePost.h"
#include "core/save/UIItemData.h"
#include "core/save/UIResourcesData.h"
#include "engine/EngineModules.h"
#include "engine/cloud/CloudServices.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Preferences.h"
#include "tests/support/ScratchDir.h"
#include "meta/lobby/LobbyManager.h"
#include "tests/support/LoopbackIdentityProvider.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Only a guard against a hung child: every wait below ends on a condition.
constexpr auto kGuard = 60s;
// The --scene of the replays over the earlier mechanics' test stretches: the
// fixture read as _Sample for the whole run, so a death reloads it too.
constexpr const char* kSampleStretches = "_Sample=" GAME_FIXTURE_DIR "/play/scenes/Sample_Stretches.scene.json";

// One scene of a state dump: an object by its path, and the fields of one
// of its components.
struct Dumped {
  nlohmann::json scene;
  // The object at `path`, or none.
  const nlohmann::json* Find(const std::string& path) const {
    for (const auto& o : scene["objects"])
      if (o["path"] == path) return &o;
    return nullptr;
  }
  const nlohmann::json& Object(const std::string& path) const {
    if (const nlohmann::json* o = Find(path)) return *o;
    throw std::runtime_error("no " + path + " in the dump");
  }
  const nlohmann::json& Part(const std::string& path, const char* type) const {
    for (const auto& c : Object(path)["components"])
      if (c["type"] == type) return c;
    throw std::runtime_error(std::string("no ") + type + " on " + path);
  }
  const nlohmann::json& Fields(const std::string& path, const char* type) const { return Part(path, type)["fields"]; }
  const nlohmann::json& Field(const std::string& path, const char* type, const char* name) const {
    return Fields(path, type)[name];
  }
  bool Active(const std::string& path) const { return Object(path)["activeInHierarchy"].get<bool>(); }
  int PoolSize(int index) const { return static_cast<int>(Field("SkillManager", "SkillManager", "objectsOld")[index]["allGameObject"].size()); }
  int ActiveUnder(const std::string& prefix) const {
    int n = 0;
    for (const auto& o : scene["objects"]) {
      const std::string p = o["path"];
      n += p.rfind(prefix, 0) == 0 && p.find('/', prefix.size()) == std::string::npos && o["activeInHierarchy"].get<bool>();
    }
    return n;
  }
};

class RunnerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (out >= 0) close(out);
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

  // The stone record's entries for `scene` in the store in `saveDir`.
  static std::vector<game::StoneData::StoneScene::TimeAndID> StonesOf(const fs::path& saveDir,
                                                                       game::TypeResourcesScenes scene) {
    engine::Preferences::Open(saveDir.string());
    const auto text = game::SaveGame::LoadData("Key_StoneDataKey_Slot");
    engine::Preferences::Close();
    if (!text) return {};
    for (const auto& s : game::SaveJson::Read<game::StoneData>(*text).stoneScenes)
      if (s.typeResourcesScenes == scene) return s.id;
    return {};
  }

  game::test::ScratchDir scratch{"game-runner-tests"};
  const fs::path dir = scratch.path();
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
      {{"--headless", "--frames", "1", "--deep-link", "game:/?" + std::string(4096, 'x')},
       "--deep-link: the link is longer than 4096 bytes"},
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

// A second start with a link and the same save folder hands the link to the
// running game and ends at once with 0; with nobody listening it is a start of
// its own. The running game takes the link (and, with no sign-in under way,
// drops it as not of the sign-in scheme), and never logs it.
TEST_F(RunnerTest, ADeepLinkStartHandsTheLinkToTheRunningGame) {
  Start({"--headless"});
  ASSERT_TRUE(ReadUntil("Taking the deep links of later starts")) << log;
  const pid_t running = std::exchange(pid, -1);
  const int runningOut = std::exchange(out, -1);
  const std::string first = std::exchange(log, "");

  EXPECT_EQ(Run({"--headless", "--frames", "1", "--deep-link", "elsewhere:/?code=secret-code"}), 0) << log;
  EXPECT_NE(log.find("Handed the deep link to the game running with this save folder"), std::string::npos) << log;
  EXPECT_EQ(log.find("Running the scene"), std::string::npos) << log;
  const fs::path other = dir / "other";
  log.clear();
  EXPECT_EQ(Run({"--headless", "--frames", "1", "--save-dir", other.string(), "--deep-link", "x:/"}), 0) << log;
  EXPECT_NE(log.find("Running the scene"), std::string::npos) << log;

  pid = running;
  out = runningOut;
  log = first;
  ASSERT_TRUE(ReadUntil("a link not of the sign-in scheme was dropped")) << log;
  kill(pid, SIGTERM);
  EXPECT_EQ(Finish(), 128 + SIGTERM) << log;
  EXPECT_EQ(log.find("secret-code"), std::string::npos) << log;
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
  ASSERT_EQ(Run({"--headless", "--scene", kSampleStretches, "--fixed-clock", "--seed", "1", "--frames", "1500", "--input",
                 GAME_FIXTURE_DIR "/play/sample_to_valley.input", "--dump-state", dump}),
            0)
      << log;
  const auto scenes = nlohmann::json::parse(std::ifstream(dump));
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0]["scene"], "Valley");
  const Dumped d{scenes[0]};
  const auto& hero = d.Object("Player");
  EXPECT_NEAR(hero["position"]["x"].get<float>(), -7, 1e-3f);
  EXPECT_TRUE(d.Field("Player", "PlayerController", "checkGround").get<bool>());
  EXPECT_EQ(hero["localScale"]["x"], 1) << "facing right";
  EXPECT_TRUE(d.Part("Player", "PlayerController")["enabled"].get<bool>()) << "control is back";
  EXPECT_FALSE(d.Active("GameManager/Canvas/ImageUI")) << "faded in";
  const float cameraX = d.Object("CameraRig/Main Camera")["position"]["x"];
  const auto& limitX = d.Field("CameraRig/Main Camera", "CameraFollowPlayer", "distanceCamera_X");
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
  ASSERT_EQ(Run({"--headless", "--scene", kSampleStretches, "--fixed-clock", "--seed", "1", "--frames", "900", "--input",
                 GAME_FIXTURE_DIR "/play/sample_spikes_continue.input", "--dump-state", dump}),
            0)
      << log;
  const auto scenes = nlohmann::json::parse(std::ifstream(dump));
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0]["scene"], "_Sample");
  const Dumped d{scenes[0]};
  const nlohmann::json* hero = d.Find("Player");
  ASSERT_NE(hero, nullptr);
  EXPECT_NEAR((*hero)["position"]["x"].get<float>(), -4, 1e-3f);
  EXPECT_NEAR((*hero)["position"]["y"].get<float>(), -2.2f, 0.01f) << "settled on the plank";
  EXPECT_EQ(d.Field("Player", "PlayerInfor", "health"), 50);
  EXPECT_EQ(d.Field("Player", "PlayerInfor", "mana"), 50);
  EXPECT_FALSE(d.Field("Player", "DamageReceiverOfPlayer", "death").get<bool>());
  EXPECT_TRUE(d.Part("Player", "PlayerController")["enabled"].get<bool>()) << "control is back after the fade-in";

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
  ASSERT_EQ(Run({"--headless", "--scene", kSampleStretches, "--fixed-clock", "--seed", "1", "--frames",
                 std::to_string(kFrames), "--input", GAME_FIXTURE_DIR "/play/combat.input", "--dump-state", dump}),
            0)
      << log;
  const auto scenes = nlohmann::json::parse(std::ifstream(dump));
  ASSERT_EQ(scenes.size(), 1u);
  ASSERT_EQ(scenes[0]["scene"], "_Sample");
  const Dumped d{scenes[0]};
  EXPECT_EQ(d.Find("CrateNear"), nullptr) << "the near crate broke";
  EXPECT_NE(d.Find("CrateFar"), nullptr) << "the far one is out of reach";

  const auto& objectsOld = d.Field("SkillManager", "SkillManager", "objectsOld");
  EXPECT_EQ(objectsOld[0]["allGameObject"].size(), 1u) << "the cast's skill";
  for (size_t n = 1; n <= 6; ++n) {
    EXPECT_EQ(objectsOld[n]["allGameObject"].size(), 1u) << "pool " << n << ", hit 1 reused for its second stroke";
  }

  const auto& skill = d.Fields("Player", "PlayerSkill");
  EXPECT_EQ(skill["AttackCurrent"], 0) << "the air combo ended on landing";
  const float left = skill["timeEnableDashCurrent"];
  EXPECT_GT(left, 0) << "the dash still cools down";
  EXPECT_FLOAT_EQ(d.Field("UICanvas/safe/Controls/Dash/CountdownDash", "Image", "fillAmount").get<float>(),
                  left / skill["timeEnableDash"].get<float>());
  // The strokes carried the hero out of the mud onto the earth, where it landed and dashed.
  EXPECT_EQ(d.Field("Player", "PlayerController", "layerIndex"), kEarth);
  EXPECT_EQ(d.Field("Player", "PlayerEffect", "indexOldLayer"), kEarth) << "the last surface";
  EXPECT_EQ(d.Field("Player", "PlayerInfor", "health"), 100);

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
  ASSERT_EQ(Run({"--headless", "--scene", kSampleStretches, "--fixed-clock", "--seed", "1", "--frames", "560", "--input",
                 GAME_FIXTURE_DIR "/play/aimed_shot.input", "--dump-state", dump}),
            0)
      << log;
  const auto scenes = nlohmann::json::parse(std::ifstream(dump));
  ASSERT_EQ(scenes.size(), 1u);
  const Dumped d{scenes[0]};
  EXPECT_EQ(d.Find("CrateFar"), nullptr) << "the bolt broke the crate across the gap";
  EXPECT_NE(d.Find("CrateNear"), nullptr) << "the hero hopped over the near one";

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
  Dumped Replay(int frames) {
    const std::string dump = (dir / ("state" + std::to_string(frames) + ".json")).string();
    EXPECT_EQ(Run({"--headless", "--scene", kSampleStretches, "--fixed-clock", "--seed", "7", "--frames",
                   std::to_string(frames), "--input", GAME_FIXTURE_DIR "/play/enemy_loot.input", "--dump-state", dump}),
              0)
        << log;
    auto scenes = nlohmann::json::parse(std::ifstream(dump));
    EXPECT_EQ(scenes.size(), 1u);
    return Dumped{scenes[0]};
  }
  std::vector<game::StoneData::StoneScene::TimeAndID> Stones() const {
    return StonesOf(dir, game::TypeResourcesScenes::_Sample);
  }
  std::string Describe(const std::vector<game::StoneData::StoneScene::TimeAndID>& pairs) {
    std::string out;
    for (const auto& p : pairs) out += "(" + std::to_string(p.id) + ", " + std::to_string(p.time) + ") ";
    return out;
  }
};

TEST_F(EnemyLootTest, TheGoblinStrikesOnceDiesWithGoldThatFliesToTheHeroAndReturnsAfterItsDelay) {
  Plant();
  const Dumped a = Replay(kFrameA);
  const std::string goblin = "Enemy_Goblin/Body";
  EXPECT_FALSE(a.Active(goblin)) << "hidden after its death";
  EXPECT_TRUE(a.Field(goblin, "EnemyController", "isDead").get<bool>());
  EXPECT_TRUE(a.Active("Enemy_Caster/Body")) << "due at the start: back at the first pass";
  EXPECT_FALSE(a.Active("Chest")) << "opened before: stays away";
  EXPECT_EQ(a.Find("Pickup_HP"), nullptr) << "taken before: destroyed";
  int gold = 0;
  for (const auto& o : a.scene["objects"]) {
    const std::string path = o["path"];
    if (path.rfind("ItemManager/", 0) != 0 || path.find('/', 12) != std::string::npos) continue;
    EXPECT_FALSE(o["activeInHierarchy"].get<bool>()) << path << " still out";
    gold += path == "ItemManager/Drop_Gold";
  }
  EXPECT_GE(gold, 2);
  EXPECT_LE(gold, 4);
  const float strike = 20;  // the club's damage, authored on the goblin's hitbox
  EXPECT_EQ(a.Field("Player", "PlayerInfor", "health").get<float>(), 100 - strike) << "one strike, no touch";

  const auto pairs = Stones();
  ASSERT_EQ(pairs.size(), 3u) << Describe(pairs);
  EXPECT_EQ(pairs[0].id, kChest);
  EXPECT_EQ(pairs[1].id, kPickup);
  EXPECT_EQ(pairs[2].id, kGoblin);
  const std::int64_t apear = a.Field(goblin, "EnemyController", "apear");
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
  const Dumped b = Replay(kFrameB);
  const auto pairs = Stones();
  ASSERT_EQ(pairs.size(), 2u) << Describe(pairs);
  EXPECT_EQ(pairs[0].id, kChest);
  EXPECT_EQ(pairs[0].time, 0);
  EXPECT_EQ(pairs[1].id, kPickup);
  EXPECT_EQ(pairs[1].time, -1);
  const auto& goblin = b.Object("Enemy_Goblin/Body");
  const auto& root = b.Object("Enemy_Goblin");
  EXPECT_TRUE(goblin["activeInHierarchy"].get<bool>());
  for (const char* axis : {"x", "y", "z"})
    EXPECT_NEAR(goblin["position"][axis].get<float>(), root["position"][axis].get<float>(), 1e-4f)
        << axis << ": at the local origin";
  const auto& fields = b.Fields("Enemy_Goblin/Body", "EnemyController");
  EXPECT_EQ(fields["currentHp"], fields["maxHp"]);
  EXPECT_FALSE(fields["isDead"].get<bool>());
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
// the node at launch and its lobby shows A's slot with A's time. Both have
// accepted the first-run notice, so their lobbies open on the menu.
TEST_F(TwoDevicesTest, ASlotPlayedOnOneDeviceIsRestoredOnTheOtherAndShownInItsLobby) {
  const fs::path a = dir / "A", b = dir / "B", cloud = dir / "cloud";
  for (const fs::path& d : {a, b, cloud}) fs::create_directories(d);
  engine::Application::SetContentDirectory(GAME_DATA_DIR);
  engine::RegisterEngineTypes();  // the service settings asset
  const std::string profile = game::SaveJson::Write(game::PlayerDataInfor("Ann", "20", 0));
  PlantLocal(a, {{"Key_UserADS", "True"}, {"Key_UserID", kUser}, {"Key_UserInfor", profile}});
  PlantCloud(cloud, Node() + "/Key_UserInfor", profile);

  // Loader, then the lobby: Play, then the third row (slot 2); _Sample past
  // the longest wait between two play-time saves, then the quit saves again.
  const std::string inputA = Write("a.input",
                                   "200 pointer down 0 580 410\n202 pointer up 0 580 410\n"
                                   "230 pointer down 0 580 260\n232 pointer up 0 580 260\n");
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

  PlantLocal(b, {{"Key_UserADS", "True"}, {"Key_UserID", kUser}});
  const std::string dumpB = (dir / "b.json").string(), shot = (dir / "b.png").string();
  // Play, once: with the fixed clock the restore's answers land on the same
  // frames on any machine, and the lobby takes taps from about frame 120.
  const std::string inputB = Write("b.input", "200 pointer down 0 580 410\n202 pointer up 0 580 410\n");
  ASSERT_EQ(Run({"--offscreen", "--fixed-clock", "--seed", "1", "--save-dir", b.string(), "--cloud-dir",
                 cloud.string(), "--device-id", "devB", "--input", inputB, "--frames", "260", "--dump-state", dumpB,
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

// The replay over _Sample's heights from slot "0": the ceiling spikes, the
// saw, the brambles and one arrow of the shooter land, the hero drops into
// the pool and climbs out onto the far ledge, and the level settles.
class TrapsAndWaterRun : public RunnerTest {
 protected:
  static constexpr int kFrames = 1500;
  static constexpr int kAfterSplash = 890;  // the hero falls into the pool at about frame 885
  // Each hazard's damage as its template authors it, once each.
  static constexpr float kCeiling = 11, kSaw = 13, kBrambles = 10, kArrow = 7;

  void SetUp() override {
    RunnerTest::SetUp();
    engine::Preferences::Open(dir.string());
    game::DataManager store;
    store.SaveDataSlot("0");
    store.EndStart();  // the slot has seen the first-play guide, which would take the control a few seconds in
    engine::Preferences::Close();
  }
  // Runs the replay for `frames` and returns the dump's scene.
  nlohmann::json Play(int frames, std::vector<std::string> more = {}) {
    const std::string dump = (dir / ("state" + std::to_string(frames) + ".json")).string();
    std::vector<std::string> args = {"--headless", "--scene", kSampleStretches, "--fixed-clock", "--seed", "7", "--input",
                                     GAME_FIXTURE_DIR "/play/traps_water.input", "--frames", std::to_string(frames),
                                     "--save-dir", dir.string(), "--dump-state", dump};
    args.insert(args.end(), more.begin(), more.end());
    EXPECT_EQ(Run(args), 0) << log;
    const auto scenes = nlohmann::json::parse(std::ifstream(dump));
    EXPECT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]["scene"], "_Sample");
    return scenes[0];
  }
  static std::vector<const nlohmann::json*> All(const nlohmann::json& scene, const std::string& path) {
    std::vector<const nlohmann::json*> out;
    for (const auto& o : scene["objects"])
      if (o["path"] == path) out.push_back(&o);
    return out;
  }
  static const nlohmann::json& One(const nlohmann::json& scene, const std::string& path) {
    auto found = All(scene, path);
    if (found.size() != 1) throw std::runtime_error(std::to_string(found.size()) + " objects at " + path);
    return *found[0];
  }
  static const nlohmann::json* Fields(const nlohmann::json& o, const char* type) {
    for (const auto& c : o["components"])
      if (c["type"] == type) return &c["fields"];
    return nullptr;
  }
  static float X(const nlohmann::json& o) { return o["position"]["x"].get<float>(); }
  static float Y(const nlohmann::json& o) { return o["position"]["y"].get<float>(); }
  // Each spring's height above its rest, and its velocity.
  static std::vector<std::pair<float, float>> Springs(const nlohmann::json& scene) {
    const float poolY = Y(One(scene, "Heights/Pool"));
    std::vector<std::pair<float, float>> out;
    for (const auto& o : scene["objects"])
      if (const auto* s = Fields(o, "WaterSpring"))
        out.push_back({Y(o) - poolY - (*s)["heightDefault"].get<float>(), (*s)["velocity"].get<float>()});
    return out;
  }
};

TEST_F(TrapsAndWaterRun, TheHazardsHurtByWhatLandedAndTheLevelSettlesBehindTheHero) {
  const auto scene = Play(kFrames);
  engine::Preferences::Open(dir.string());
  const auto resources = game::SaveGame::LoadData("Key_Resources0");
  engine::Preferences::Close();
  ASSERT_TRUE(resources);
  const float hp = game::SaveJson::Read<game::UIResourcesData>(*resources).hp;
  EXPECT_EQ(hp, 100 - (kCeiling + kSaw + kBrambles + kArrow));
  EXPECT_EQ(hp, std::round(hp)) << "whole numbers";

  const auto& hero = One(scene, "Player");
  const float poolY = Y(One(scene, "Heights/Pool"));
  EXPECT_GT(X(hero), 47) << "on the far ledge";
  EXPECT_GT(Y(hero), poolY + 1.4f) << "out of the water";

  EXPECT_FALSE(One(scene, "Heights/Trap_ArrowShooter/Shooter")["activeSelf"].get<bool>()) << "asleep again";
  EXPECT_TRUE(All(scene, "Trap_Arrow").empty()) << "no arrow lives";
  const auto springs = Springs(scene);
  ASSERT_EQ(springs.size(), 24u) << "the laid-out surface's points";
  for (auto [height, velocity] : springs) EXPECT_NEAR(height, 0, 0.01f) << "the water is still";
  EXPECT_TRUE(One(scene, "Heights/RockFall")["activeSelf"].get<bool>()) << "shown behind the passing hero";

  // The culled scenery: exactly what lies within the distance of the hero is shown, and some lies beyond.
  const auto& culling = *Fields(One(scene, "Heights/HeightsCulling"), "ActiveGameObjectManager");
  const float distance = culling["distance"];
  int far = 0;
  for (const auto& path : culling["gameObjects"]) {
    for (const nlohmann::json* o : All(scene, path.get<std::string>())) {
      const bool near = std::hypot(X(*o) - X(hero), Y(*o) - Y(hero)) <= distance;
      far += near ? 0 : 1;
      EXPECT_EQ((*o)["activeSelf"].get<bool>(), near) << path;
    }
  }
  EXPECT_GT(far, 0) << "some scenery lies far behind";

  // The meter: down by `speed` one frame after the start and then every 0.5 s (30 frames) and a frame.
  const auto& meter = *Fields(One(scene, "LightMeter"), "Lighting");
  float light = 6;  // as authored
  for (int frame = 2; frame <= kFrames; frame += 31) light = std::max(light - meter["speed"].get<float>(), meter["lightMin"].get<float>());
  EXPECT_FLOAT_EQ(meter["currentLight"].get<float>(), light);

  // Both tiles of a layer drift alike; only a wrap puts the first right of the second.
  int wrapped = 0;
  for (const char* layer : {"Parallax/Parallax_Mountains", "Parallax/Parallax_Clouds"}) {
    const auto tiles = All(scene, layer);
    ASSERT_EQ(tiles.size(), 2u) << layer;
    wrapped += X(*tiles[0]) > X(*tiles[1]) ? 1 : 0;
  }
  EXPECT_GT(wrapped, 0);
}

// A few frames after the fall into the pool the surface is kicked, no point
// faster than the entry limit. (The same frame drawn: add --offscreen
// --screenshot FILE in place of --headless; drawing 890 frames takes long.)
TEST_F(TrapsAndWaterRun, TheSplashDisplacesTheSurfaceWithinTheEntryLimit) {
  const auto scene = Play(kAfterSplash);
  const float limit = (*Fields(One(scene, "Heights/Pool"), "WaterController"))["limitVelocityTriggerEnter"];
  float moved = 0;
  for (auto [height, velocity] : Springs(scene)) {
    moved = std::max(moved, std::abs(height));
    EXPECT_LE(std::abs(velocity), limit + 1e-6f);
  }
  EXPECT_GT(moved, 0.01f) << "the splash";
}

// One frame: the arrival region at the checkpoint has set the camera's
// limits before the camera's first placement.
TEST_F(TrapsAndWaterRun, TheArrivalRegionSetsTheCameraLimitsBeforeTheFirstFrame) {
  const auto scene = Play(1);
  const auto& arrival = *Fields(One(scene, "ArrivalStart"), "ActiveGameObjectMove");
  const auto& camera = *Fields(One(scene, "CameraRig/Main Camera"), "CameraFollowPlayer");
  EXPECT_EQ(camera["distanceCamera_X"], arrival["LimitCameraX"]);
  EXPECT_EQ(camera["distanceCamera_Y"], arrival["LimitCameraY"]);
  EXPECT_NE(camera["distanceCamera_Y"]["x"].get<float>(), -1) << "not the rig's own bottom limit";
  const float cameraY = Y(One(scene, "CameraRig/Main Camera"));
  EXPECT_FLOAT_EQ(cameraY, arrival["LimitCameraY"]["x"].get<float>()) << "placed at the new bottom limit at once";
}

// The variants stretch (a fixture scene counted as the cave): the hero kills
// the shroom, the skeleton, the bat, the brood and the brood's spiderling.
// The store then holds the shroom, the bat and the brood with their return
// moments (apear + play time), the skeleton for good (0), and no minion. A
// second run on that save, with the play time planted past every moment
// through the store's own write, brings the three back at the first pass
// and keeps the skeleton away.
class EnemyVariantsRunTest : public RunnerTest {
 protected:
  static constexpr int kShroom = 21, kSkeleton = 22, kBat = 23, kBrood = 24;
  static constexpr int kKillFrames = 2700;  // the spiderling's root gone
  static constexpr int kFirstPassFrames = 150;  // past the first pass, 2 s and a frame after the start
  Dumped Play(const std::vector<std::string>& extra, int frames) {
    const std::string dump = (dir / ("state" + std::to_string(frames) + ".json")).string();
    std::vector<std::string> args = {"--headless", "--scene", std::string(GAME_FIXTURE_DIR) + "/play/scenes/Enemy_Variants.scene.json",
                                     "--fixed-clock", "--seed", "3", "--frames", std::to_string(frames), "--dump-state", dump};
    args.insert(args.end(), extra.begin(), extra.end());
    EXPECT_EQ(Run(args), 0) << log;
    return Dumped{nlohmann::json::parse(std::ifstream(dump))[0]};
  }
  std::vector<game::StoneData::StoneScene::TimeAndID> Stones() const {
    return StonesOf(dir, game::TypeResourcesScenes::Cave);
  }
  static std::map<int, std::int64_t> ById(const std::vector<game::StoneData::StoneScene::TimeAndID>& pairs) {
    std::map<int, std::int64_t> m;
    for (const auto& p : pairs) m[p.id] = p.time;
    return m;
  }
};

TEST_F(EnemyVariantsRunTest, EachVariantKilledIsRememberedAsItsClassSaysAndTheReturnersComeBack) {
  const Dumped a = Play({"--input", GAME_FIXTURE_DIR "/play/enemy_variants.input"}, kKillFrames);
  const char* bodies[] = {"Enemy_Shroom/Body", "Enemy_Bat/Body", "Enemy_Brood/Body"};
  const char* types[] = {"DoNotAttackEnemy", "FlyEnemy", "EnemySpawner"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(a.Find(bodies[i]), nullptr) << bodies[i];
    EXPECT_TRUE(a.Field(bodies[i], types[i], "isDead").get<bool>()) << bodies[i];
  }
  EXPECT_EQ(a.Find("Enemy_Skeleton"), nullptr) << "destroyed with its root";
  EXPECT_EQ(a.Find("Enemy_Spiderling"), nullptr) << "the minion's root destroyed";
  EXPECT_GT(a.Field("Player", "PlayerInfor", "health").get<float>(), 0);

  const auto pairs = Stones();
  const auto times = ById(pairs);
  ASSERT_EQ(pairs.size(), 4u) << "shroom, skeleton, bat and brood; no minion";
  ASSERT_EQ(times.count(kSkeleton), 1u);
  EXPECT_EQ(times.at(kSkeleton), 0) << "the older enemy never returns";
  const std::int64_t apear[] = {120, 150, 180};  // shroom, bat, brood, as their templates say
  const int ids[] = {kShroom, kBat, kBrood};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(times.count(ids[i]), 1u) << ids[i];
    EXPECT_GT(times.at(ids[i]), apear[i]) << "apear + the play time at its death";
    EXPECT_LE(times.at(ids[i]), apear[i] + kKillFrames / 60 + 1);
  }

  std::int64_t latest = 0;
  for (const auto& [id, time] : times) latest = std::max(latest, time);
  engine::Preferences::Open(dir.string());
  game::SaveGame::SaveData(std::to_string(latest + 10), "Key_TimePlayGameKey_Slot", false);
  engine::Preferences::Close();
  const Dumped b = Play({}, kFirstPassFrames);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(b.Find(bodies[i]), nullptr) << bodies[i];
    EXPECT_TRUE(b.Active(bodies[i])) << bodies[i] << ": back at the first pass";
    EXPECT_FALSE(b.Field(bodies[i], types[i], "isDead").get<bool>()) << bodies[i];
  }
  ASSERT_NE(b.Find("Enemy_Skeleton"), nullptr);
  EXPECT_FALSE(b.Active("Enemy_Skeleton")) << "listed: hidden for good";
  const auto left = Stones();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].id, kSkeleton);
  EXPECT_EQ(left[0].time, 0);
}

// A scene file named by its path starts as a scene of that name, its
// templates from the content folder: the boss waits behind its (absent)
// gate, declared fields and all.
TEST_F(RunnerTest, ASceneFilePathStartsThatSceneWithTemplatesFromTheContentFolder) {
  const std::string dump = (dir / "state.json").string();
  ASSERT_EQ(Run({"--headless", "--scene", GAME_FIXTURE_DIR "/play/scenes/Boss_1_Floor.scene.json", "--fixed-clock",
                 "--seed", "7", "--frames", "30", "--dump-state", dump}),
            0)
      << log;
  const auto scenes = nlohmann::json::parse(std::ifstream(dump));
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0]["scene"], "Boss_1_Floor");
  const Dumped d{scenes[0]};
  const auto& boss = d.Part("Boss_1", "Boss_1_Controller");  // the boss comes from its template
  for (const char* name : {"para", "nSkill", "allowMove", "timeChange", "pos_Y"})
    EXPECT_TRUE(boss["fields"].contains(name)) << name;
  EXPECT_FALSE(boss["enabled"].get<bool>()) << "it waits for its gate";
  EXPECT_TRUE(d.Fields("Boss_1/Health", "DamageSenderOfBoss").contains("hpCurrent"));
}

// NAME=FILE starts the scene NAME read from FILE: the dump names the scene
// as the game knows it and holds the file's objects, not the shipped ones.
TEST_F(RunnerTest, ANameWithAFileStartsThatSceneReadFromTheFile) {
  const std::string dump = (dir / "state.json").string();
  ASSERT_EQ(Run({"--headless", "--scene", "Valley=" GAME_FIXTURE_DIR "/play/scenes/NPC_Talk.scene.json", "--frames",
                 "5", "--dump-state", dump}),
            0)
      << log;
  const auto scenes = nlohmann::json::parse(std::ifstream(dump));
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0]["scene"], "Valley");
  std::set<std::string> paths;
  for (const auto& o : scenes[0]["objects"]) paths.insert(o["path"]);
  EXPECT_TRUE(paths.count("Talker")) << "the file's villager";
  EXPECT_TRUE(paths.count("Level/Floor")) << "the file's floor";
  EXPECT_EQ(Run({"--headless", "--scene", "Valley=" GAME_FIXTURE_DIR "/play/scenes/Nowhere.scene.json", "--frames", "5"}),
            1)
      << log;
  EXPECT_NE(log.find("Nowhere.scene.json"), std::string::npos) << log;
}

// ---- the stored language at launch ----

// The settings record as the settings panel stores it, or a damaged value in its place.
struct StoredLanguage {
  const char* what;
  std::optional<std::int32_t> language;  // none: a value that is no record
  const char* code;                      // the locale the texts are in from the first frame
};

// The language the player chose speaks from the first frame of the first
// scene, in the scenes without a settings panel too: the loading screen's
// label and the signed-out screen's message. A language this build lacks
// and a damaged record start in the first locale, and the run goes on.
TEST_F(RunnerTest, TheStoredLanguageSpeaksFromTheFirstFrameOfTheFirstScene) {
  engine::Application::SetContentDirectory(GAME_DATA_DIR);
  const StoredLanguage cases[] = {
      {"French", 1, "fr"}, {"English", 0, "en"}, {"a language this build lacks", 7, "en"},
      {"a negative index", -1, "en"}, {"a damaged record", std::nullopt, "en"}};
  // The scene, its frames up to the label's first text, the label and its entry.
  const struct {
    const char* scene;
    const char* frames;
    const char* label;
    const char* entry;
  } scenes[] = {{"Loader", "2", "LoaderCanvas/Loading/Frame/Text", "Loader_Loading"},
                {"Empty", "1", "SignedOut/Box/Text", "Empty_SignedOut"}};
  for (const StoredLanguage& c : cases) {
    for (const auto& s : scenes) {
      SCOPED_TRACE(std::string(c.what) + " in " + s.scene);
      const fs::path save = dir / (std::string(s.scene) + "-" + std::to_string(c.language.value_or(99)));
      fs::create_directories(save);
      engine::Preferences::Open(save.string());
      if (c.language) {
        game::SettingPara record;
        record.language = *c.language;
        game::SaveGame::SaveData(game::SaveJson::Write(record), "Key_Setting", false);
      } else {
        engine::Preferences::SetString("Key_Setting", "{\"quality\": 1, \"langu");
        engine::Preferences::Save();
      }
      engine::Preferences::Close();
      const std::string dump = (save / "state.json").string();
      ASSERT_EQ(Run({"--headless", "--scene", s.scene, "--fixed-clock", "--seed", "1", "--frames", s.frames,
                     "--save-dir", save.string(), "--dump-state", dump}),
                0)
          << log;
      const Dumped d{nlohmann::json::parse(std::ifstream(dump))[0]};
      const std::string* text = engine::LocalizationSettings::Find("Table", s.entry, c.code);
      ASSERT_NE(text, nullptr) << s.entry;
      EXPECT_EQ(d.Field(s.label, "Text", "text"), *text);
    }
  }
}

// ---- the first boss's arena, end to end ----

constexpr const char* kArena = GAME_FIXTURE_DIR "/play/scenes/Arena_Boss_1.scene.json";
constexpr const char* kArenaInput = GAME_FIXTURE_DIR "/play/Arena_Boss_1.input";

class ArenaRunTest : public RunnerTest {
 protected:
  // A run of the arena on the device store in `save` (a folder of this test's).
  Dumped RunArena(const std::string& save, int frames, std::vector<std::string> extra = {}) {
    const std::string dump = (dir / "state.json").string();
    fs::create_directories(dir / save);
    std::vector<std::string> args = {"--scene", arena, "--fixed-clock", "--seed", "7", "--frames",
                                     std::to_string(frames), "--save-dir", (dir / save).string(), "--dump-state", dump};
    args.insert(args.end(), extra.begin(), extra.end());
    if (std::find(args.begin(), args.end(), "--offscreen") == args.end()) args.push_back("--headless");
    EXPECT_EQ(Run(args), 0) << log;
    auto scenes = nlohmann::json::parse(std::ifstream(dump));
    EXPECT_EQ(scenes.size(), 1u);
    return Dumped{scenes[0]};
  }
  static constexpr float kDoorRaised = -21.5f;  // the door's height once raised
  std::string arena = kArena;  // the scene file run
  float doorRaised = kDoorRaised;  // the door's raised height in `arena`
  // The slot's checkpoint in `save`: a scene file run starts the hero there.
  void PlantCheckpoint(const std::string& save, game::TypeResourcesScenes scene, engine::Vector2 at) {
    game::PositionPlayer checkpoint;
    checkpoint.typeResourcesScenes = scene;
    checkpoint.position = at;
    fs::create_directories(dir / save);
    engine::Preferences::Open((dir / save).string());
    game::SaveGame::SaveData(game::SaveJson::Write(checkpoint), "Key_PositionPlayerKey_Slot", false);
    engine::Preferences::Close();
  }
  size_t Reports(const std::string& duty) const {
    size_t n = 0;
    for (size_t at = log.find(duty); at != std::string::npos; at = log.find(duty, at + 1)) ++n;
    return n;
  }
  // A won fight as the dump shows it: the boss hidden at 0 health, the gate
  // open with its door raised, every drop collected, the mission report once.
  void ExpectWon(const Dumped& d, const std::string& boss, const std::string& duty) {
    EXPECT_FALSE(d.Active(boss));
    EXPECT_EQ(d.Field(boss + "/Health", "DamageSenderOfBoss", "hpCurrent"), 0);
    EXPECT_TRUE(d.Field("Gate", "Gate", "open").get<bool>());
    EXPECT_NEAR(d.Object("Gate/Door")["position"]["y"].get<float>(), doorRaised, 1e-3f) << "raised after the exit";
    EXPECT_EQ(d.ActiveUnder("ItemManager/Drop_"), 0) << "every drop thrown was collected";
    EXPECT_EQ(Reports(duty), 1u) << "the boss's mission report, once";
  }
  // The store after a won fight: the boss recorded for its scene, the three
  // stones spent, the gold up by what the stones (1 or 2 each) and the boss
  // (with whatever else the run killed) threw.
  void ExpectStored(const std::string& save, game::TypeResourcesScenes scene, int bossMin, int bossMax) {
    engine::Preferences::Open((dir / save).string());
    const auto bosses = game::SaveGame::LoadData("Key_BossDataKey_Slot");
    const auto items = game::SaveGame::LoadData("Key_ItemKey_Slot");
    const auto resources = game::SaveGame::LoadData("Key_ResourcesKey_Slot");
    engine::Preferences::Close();
    ASSERT_TRUE(bosses && items && resources);
    EXPECT_EQ(game::SaveJson::Read<game::BossData>(*bosses).typeResourcesScenes, std::vector<game::TypeResourcesScenes>{scene});
    for (const auto& tab : game::SaveJson::Read<game::UIItemData>(*items).listItemDatas)
      for (const auto& e : tab.elementTypeResourcesItemData)
        EXPECT_NE(e.typeResourcesItemData, game::TypeResourcesItemData::ItemStone) << "the three stones were spent";
    const int gold = game::SaveJson::Read<game::UIResourcesData>(*resources).gold - game::UIResourcesData{}.gold;
    EXPECT_GE(gold, 3 + bossMin);
    EXPECT_LE(gold, 6 + bossMax);
  }
};

// Cut earlier: the gate met without stones counts 0/3; in the middle of the
// fight the warlord stands with its bar below full beside its ground wave.
TEST_F(ArenaRunTest, TheReplayCutEarlierShowsTheCounterAndAMidFightFrame) {
  {
    const Dumped d = RunArena("cut", 3830, {"--input", kArenaInput});
    EXPECT_TRUE(d.Active("Gate/UICanvasOff"));
    EXPECT_FALSE(d.Active("Gate/UICanvas"));
    EXPECT_EQ(d.Field("Gate/UICanvasOff/Panel/Count", "Text", "text"), "0/3");
  }
  const std::string shot = (dir / "fight.png").string();
  const Dumped d = RunArena("shot", 7480, {"--input", kArenaInput, "--offscreen", "--screenshot", shot});
  EXPECT_TRUE(d.Active("Boss_1"));
  EXPECT_TRUE(d.Part("Boss_1", "Boss_1_Controller")["enabled"].get<bool>());
  const float hp = d.Field("Boss_1/Health", "DamageSenderOfBoss", "hpCurrent");
  EXPECT_GT(hp, 0);
  EXPECT_LT(hp, 240) << "the bar is below full";
  EXPECT_TRUE(d.Active("Boss_1/BossBarCanvas/BossBar"));
  EXPECT_EQ(d.ActiveUnder("SkillManager/Boss_1_Skill_"), 1) << "a skill object is out";
  EXPECT_GT(fs::file_size(shot), 10000u);
}

// The whole fight: checkpoint, post and map, the gate at 0/3, the stones,
// the door, both skills, the death with its loot; then a second run on the
// same save finds the gate raised and no boss.
TEST_F(ArenaRunTest, TheFirstBossFightRunsFromCheckpointToLootAndStaysWon) {
  const Dumped d = RunArena("save", 9000, {"--input", kArenaInput});
  EXPECT_FALSE(d.Active("Boss_1"));
  EXPECT_EQ(d.Field("Boss_1/Health", "DamageSenderOfBoss", "hpCurrent"), 0);
  EXPECT_FALSE(d.Part("Boss_1/Health", "DamageSenderOfBoss")["enabled"].get<bool>());
  EXPECT_FALSE(d.Object("Boss_1/BossBarCanvas/BossBar")["activeSelf"].get<bool>()) << "the bar is hidden";
  EXPECT_EQ(d.Field("Boss_1", "Boss_1_Controller", "para"), 7);
  EXPECT_FALSE(d.Field("Boss_1", "Boss_1_Controller", "allowMove").get<bool>());
  EXPECT_TRUE(d.Field("Gate", "Gate", "open").get<bool>());
  EXPECT_NEAR(d.Object("Gate/Door")["position"]["y"].get<float>(), kDoorRaised, 1e-3f) << "raised after the exit";
  EXPECT_GE(d.PoolSize(7), 1) << "the first skill's wave";
  EXPECT_GE(d.PoolSize(8), 1) << "the second skill's eruption";
  EXPECT_EQ(d.ActiveUnder("ItemManager/Drop_"), 0) << "every drop thrown was collected";
  EXPECT_EQ(Reports("duty 330"), 1u) << "the boss's mission report, once";

  engine::Preferences::Open((dir / "save").string());
  const auto bosses = game::SaveGame::LoadData("Key_BossDataKey_Slot");
  const auto items = game::SaveGame::LoadData("Key_ItemKey_Slot");
  const auto resources = game::SaveGame::LoadData("Key_ResourcesKey_Slot");
  const auto checkpoint = game::SaveGame::LoadData("Key_PositionPlayerKey_Slot");
  const auto posts = game::SaveGame::LoadData("Key_TelePostKey_Slot");
  engine::Preferences::Close();
  ASSERT_TRUE(bosses && items && resources && checkpoint && posts);
  EXPECT_EQ(game::SaveJson::Read<game::BossData>(*bosses).typeResourcesScenes,
            std::vector<game::TypeResourcesScenes>{game::TypeResourcesScenes::Swamp});
  for (const auto& tab : game::SaveJson::Read<game::UIItemData>(*items).listItemDatas)
    for (const auto& e : tab.elementTypeResourcesItemData)
      EXPECT_NE(e.typeResourcesItemData, game::TypeResourcesItemData::ItemStone) << "the three stones were spent";
  // Three stones throw 1 or 2 coins each, the warlord 8 to 12; every one was collected.
  const int gold = game::SaveJson::Read<game::UIResourcesData>(*resources).gold - game::UIResourcesData{}.gold;
  EXPECT_GE(gold, 3 + 8);
  EXPECT_LE(gold, 6 + 12);
  const auto p = game::SaveJson::Read<game::PositionPlayer>(*checkpoint);
  EXPECT_EQ(p.typeResourcesScenes, game::TypeResourcesScenes::Swamp);
  EXPECT_NEAR(p.position.x, 14, 1e-4f) << "the checkpoint's place";
  EXPECT_NEAR(p.position.y, -21.5f, 1e-4f);
  const auto reached = game::SaveJson::Read<game::TelePost>(*posts);
  const auto post = std::find_if(reached.telePostElements.begin(), reached.telePostElements.end(),
                                 [](const auto& e) { return e.typeResourcesScenes == game::TypeResourcesScenes::Swamp; });
  ASSERT_NE(post, reached.telePostElements.end()) << "the post recorded itself";
  EXPECT_NEAR(post->position.x, 22, 1e-4f) << "the post's place";
  EXPECT_FALSE(reached.move);

  // Again on the same save: the beaten boss is never brought in.
  log.clear();
  const Dumped again = RunArena("save", 240);
  EXPECT_TRUE(again.Field("Gate", "Gate", "open").get<bool>());
  EXPECT_NEAR(again.Object("Gate/Door")["position"]["y"].get<float>(), kDoorRaised, 1e-3f) << "starts raised";
  EXPECT_FALSE(again.Active("Boss_1"));
  EXPECT_FALSE(again.Part("Boss_1", "Boss_1_Controller")["enabled"].get<bool>());
  EXPECT_FALSE(again.Active("Gate/UICanvas"));
  EXPECT_FALSE(again.Active("Gate/UICanvasOff"));
}

// The second boss's short arena: checkpoint, stones, gate; the knight turns
// super at half health in the middle of the fight and falls to the strikes.
TEST_F(ArenaRunTest, TheSecondBossFightRunsFromCheckpointToLoot) {
  arena = GAME_FIXTURE_DIR "/play/scenes/Arena_Boss_2.scene.json";
  const std::string input = GAME_FIXTURE_DIR "/play/Arena_Boss_2.input";
  {
    const Dumped d = RunArena("cut", 3020, {"--input", input});
    EXPECT_TRUE(d.Active("Boss_2"));
    EXPECT_TRUE(d.Field("Boss_2", "Boss_2_Controller", "super").get<bool>()) << "super mode, mid-fight";
    const float hp = d.Field("Boss_2/Health", "DamageSenderOfBoss", "hpCurrent");
    EXPECT_GT(hp, 0);
    EXPECT_LE(hp, 150) << "at or below half";
  }
  log.clear();
  const Dumped d = RunArena("save", 4300, {"--input", input});
  ExpectWon(d, "Boss_2", "duty 130");
  ExpectStored("save", game::TypeResourcesScenes::Castle, 9, 13);
}

// The third boss's short arena the same way; mid-fight the tree strikes at
// the hero standing before it.
TEST_F(ArenaRunTest, TheThirdBossFightRunsFromCheckpointToLoot) {
  arena = GAME_FIXTURE_DIR "/play/scenes/Arena_Boss_3.scene.json";
  const std::string input = GAME_FIXTURE_DIR "/play/Arena_Boss_3.input";
  {
    const Dumped d = RunArena("cut", 2550, {"--input", input});
    EXPECT_TRUE(d.Active("Boss_3"));
    EXPECT_EQ(d.Field("Boss_3", "Boss_3_Controller", "para"), 2) << "striking, mid-fight";
    const float hp = d.Field("Boss_3/Health", "DamageSenderOfBoss", "hpCurrent");
    EXPECT_GT(hp, 0);
    EXPECT_LT(hp, 280);
  }
  log.clear();
  const Dumped d = RunArena("save", 4000, {"--input", input});
  ExpectWon(d, "Boss_3", "duty 220");
  ExpectStored("save", game::TypeResourcesScenes::Forest, 9, 13);
}

// The cave boss's arena, from a checkpoint planted at the mouth of its
// approach: the hero kills one of each variant and the brood's spiderling,
// breaks the stones and passes the gate. The brood mother calls a bat, then
// a spider; mid-fight both live beside her full bar. Each minion that ends
// costs her 100 until she bursts; the hero, out of the blast, lives, so she
// pays, reports and the gate records her. The stone record holds the
// stones and the four variants, and no minion of either kind.
TEST_F(ArenaRunTest, TheCaveBossFightRunsFromCheckpointToLoot) {
  using game::TypeResourcesScenes;
  arena = GAME_FIXTURE_DIR "/play/scenes/Arena_Boss_Cave.scene.json";
  const std::string input = GAME_FIXTURE_DIR "/play/Arena_Boss_Cave.input";
  doorRaised = 28.3f;
  const engine::Vector2 checkpoint{-37, 25.8f};
  {
    PlantCheckpoint("cut", TypeResourcesScenes::Cave, checkpoint);
    const Dumped d = RunArena("cut", 4750, {"--input", input});
    EXPECT_EQ(d.Field("Boss_Cave", "BossCaveController", "spawnList").size(), 2u) << "two minions live";
    EXPECT_TRUE(d.Active("Boss_Cave/SpawnPoint/Boss_Cave_Bat/Body"));
    EXPECT_TRUE(d.Active("Boss_Cave/SpawnPoint/Boss_Cave_Spider/Body"));
    EXPECT_EQ(d.Field("Boss_Cave/Health", "DamageSenderOfBoss", "hpCurrent"), 400) << "no minion has ended yet";
    EXPECT_TRUE(d.Active("Boss_Cave/BossBarCanvas/BossBar"));
  }
  log.clear();
  PlantCheckpoint("save", TypeResourcesScenes::Cave, checkpoint);
  const Dumped d = RunArena("save", 6250, {"--input", input});
  ExpectWon(d, "Boss_Cave", "duty 420");
  EXPECT_TRUE(d.Object("Boss_Cave/BossBarCanvas/BossBar")["activeSelf"].get<bool>()) << "her bar is never hidden";
  EXPECT_GT(d.Field("Player", "PlayerInfor", "health").get<float>(), 0) << "the hero lived through the burst";
  // Besides the stones and the boss (12 to 16): the shroom 1-2, the skeleton
  // 2-3, the bat 1-3, the brood 2-4 and the spiderling 1, and the four
  // minions whose ends took her 400, a bat 1-3 or a spider 1 each.
  ExpectStored("save", TypeResourcesScenes::Cave, 12 + 7 + 4, 16 + 13 + 4 * 3);

  std::map<int, std::int64_t> held;
  for (const auto& e : StonesOf(dir / "save", TypeResourcesScenes::Cave)) held[e.id] = e.time;
  std::vector<int> ids;
  for (const auto& [id, time] : held) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 21, 22, 23, 24})) << "the stones and the variants; no minion";
  EXPECT_EQ(held[22], 0) << "the skeleton never returns";
}

// A fresh device: the loader leads to the lobby, and a replayed input accepts
// the notice, signs in as a guest, types the name, confirms, taps an age and
// opens the account panel.
TEST_F(TwoDevicesTest, AGuestSignsInOnAFreshDeviceThroughTheReplay) {
  const fs::path a = dir / "A", cloud = dir / "cloud";
  for (const fs::path& d : {a, cloud}) fs::create_directories(d);
  engine::Application::SetContentDirectory(GAME_DATA_DIR);
  engine::RegisterEngineTypes();  // the service settings asset
  const std::string input = Write("guest.input",
                                  "250 pointer down 0 640 210\n252 pointer up 0 640 210\n"  // accept
                                  "280 pointer down 0 640 390\n282 pointer up 0 640 390\n"  // guest
                                  "360 pointer down 0 640 400\n362 pointer up 0 640 400\n"  // the name field
                                  "370 text Zoë\n"
                                  "390 pointer down 0 640 240\n392 pointer up 0 640 240\n"  // confirm
                                  "420 pointer down 0 760 310\n422 pointer up 0 760 310\n"  // 18+
                                  "450 pointer down 0 80 640\n452 pointer up 0 80 640\n");  // the account button
  const std::string dump = (dir / "guest.json").string(), shot = (dir / "guest.png").string();
  ASSERT_EQ(Run({"--offscreen", "--fixed-clock", "--seed", "1", "--save-dir", a.string(), "--cloud-dir",
                 cloud.string(), "--device-id", "devA", "--input", input, "--frames", "520", "--dump-state", dump,
                 "--screenshot", shot}),
            0)
      << log;
  EXPECT_TRUE(fs::exists(shot));
  const auto scenes = nlohmann::json::parse(std::ifstream(dump));
  ASSERT_EQ(scenes[0]["scene"], "Lobby") << log;
  EXPECT_TRUE(ObjectAt(scenes[0], "Lobby/SignIn/Account/Panel")["activeSelf"].get<bool>());
  EXPECT_EQ(FieldsOf(ObjectAt(scenes[0], "Lobby/SignIn/Account/Panel/Box/Name"), "Text")["text"], "Zoë");

  const auto held = StoreOf(a, {"Key_UserID", "Key_UserADS", "Key_UserInfor"});
  const std::string user = held.at("Key_UserID");
  ASSERT_TRUE(game::DataManager::IsCloudUserID(user)) << user;
  EXPECT_EQ(held.at("Key_UserADS"), "True");
  const auto profile = game::SaveJson::Read<game::PlayerDataInfor>(held.at("Key_UserInfor"));
  EXPECT_EQ(profile.Name, "Zoë");
  EXPECT_EQ(profile.Age, "18+");
  EXPECT_EQ(profile.avatar, 0);
  const nlohmann::json node = nlohmann::json::parse(CloudValue(cloud, "UserID: " + user));
  EXPECT_EQ(node["Key_UserIP"], (nlohmann::json{{"ip", "devA"}}));
  EXPECT_EQ(node["Key_UserInfor"]["Name"], "Zoë");
  EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
}

// Google through the system browser: the browser stand-in fetches the page
// of the loopback provider, takes the redirect and runs `game --deep-link
// URL`, which hands it to this game over its save folder's socket and ends
// with 0; the code is exchanged with the verifier, the embedded service
// checks the token and the new account lands on the name panel. Paced: the
// browser takes real time.
TEST_F(TwoDevicesTest, AGoogleSignInComesBackThroughTheBrowserAndASecondStart) {
  const fs::path a = dir / "A", cloud = dir / "cloud";
  for (const fs::path& d : {a, cloud}) fs::create_directories(d);
  engine::test::LoopbackIdentityProvider idp;
  nlohmann::json services = idp.ServicesJson("000000000000-sidescroller.apps.googleusercontent.com");
  services["browserCommand"] = BROWSER_STANDIN;
  const std::string servicesFile = Write("services.json", services.dump());
  const std::string browserLog = (dir / "browser.log").string();
  setenv("BROWSER_STANDIN_LOG", browserLog.c_str(), 1);
  setenv("BROWSER_STANDIN_RUN",
         nlohmann::json::array({GAME_RUNNER, "--headless", "--save-dir", a.string(), "--deep-link"}).dump().c_str(), 1);
  const std::string input = Write("google.input",
                                  "120 pointer down 0 640 210\n122 pointer up 0 640 210\n"   // accept
                                  "150 pointer down 0 640 315\n152 pointer up 0 640 315\n");  // Google
  const std::string dump = (dir / "google.json").string();
  const int rc = Run({"--headless", "--seed", "1", "--save-dir", a.string(), "--cloud-dir", cloud.string(),
                      "--device-id", "devA", "--services", servicesFile, "--input", input, "--frames", "600",
                      "--dump-state", dump});
  unsetenv("BROWSER_STANDIN_LOG");
  unsetenv("BROWSER_STANDIN_RUN");
  ASSERT_EQ(rc, 0) << log;
  std::stringstream browser;
  browser << std::ifstream(browserLog).rdbuf();
  EXPECT_NE(browser.str().find("redirect taken"), std::string::npos) << browser.str();
  EXPECT_NE(browser.str().find("handler exited 0"), std::string::npos) << browser.str();

  const auto scenes = nlohmann::json::parse(std::ifstream(dump));
  EXPECT_TRUE(ObjectAt(scenes[0], "Lobby/SignIn/Name")["activeSelf"].get<bool>()) << log;
  const auto held = StoreOf(a, {"Key_UserID", "Key_UserInfor"});
  EXPECT_TRUE(game::DataManager::IsCloudUserID(held.at("Key_UserID"))) << held.at("Key_UserID");
  EXPECT_EQ(game::SaveJson::Read<game::PlayerDataInfor>(held.at("Key_UserInfor")).avatar, 1);
  const auto tokens = idp.RequestsTo("/token");
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].challengeMatched, std::optional<bool>(true)) << "S256 of the verifier is the challenge";
  EXPECT_FALSE(tokens[0].secretSent);
  EXPECT_EQ(log.find(tokens[0].fields.at("code")), std::string::npos) << "no code in the log";
}


// ---- one device at a time ----

// Two game processes at once on one cloud folder and one loopback identity
// provider. Every wait ends on what a process logged or stored, with the
// guard only against a hang; the output of each process is read all along so
// that neither blocks on a full pipe.
class OneDeviceTest : public TwoDevicesTest {
 protected:
  struct Child {
    pid_t pid = -1;
    int out = -1;
    std::string log;
  };
  void TearDown() override {
    for (Child* c : {&a, &b}) Kill(*c);
    TwoDevicesTest::TearDown();
  }
  // Starts the runner as `into`, the browser stand-in's handler aimed at `saveDir`.
  void Spawn(Child& into, const fs::path& saveDir, std::vector<std::string> args) {
    setenv("BROWSER_STANDIN_LOG", (dir / "browser.log").c_str(), 1);
    setenv("BROWSER_STANDIN_RUN",
           nlohmann::json::array({GAME_RUNNER, "--headless", "--save-dir", saveDir.string(), "--deep-link"})
               .dump()
               .c_str(),
           1);
    args.insert(args.end(), {"--save-dir", saveDir.string(), "--cloud-dir", (dir / "cloud").string()});
    Start(std::move(args));
    unsetenv("BROWSER_STANDIN_RUN");
    unsetenv("BROWSER_STANDIN_LOG");
    into = {std::exchange(pid, -1), std::exchange(out, -1), std::exchange(log, "")};
  }
  // Reads what the children wrote, for up to `wait`; false once `c` has closed its output.
  static bool Pump(Child& c, std::chrono::milliseconds wait) {
    if (c.out < 0) return false;
    pollfd p{c.out, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(wait.count())) <= 0) return true;
    char buf[4096];
    const ssize_t n = read(c.out, buf, sizeof buf);
    if (n <= 0) return false;
    c.log.append(buf, static_cast<size_t>(n));
    return true;
  }
  // Reads both children until `done`; false when the guard ran out.
  bool PumpUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + kGuard;
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      for (Child* c : {&a, &b}) Pump(*c, 20ms);
    }
    return true;
  }
  // Reads `c` to its end while the other child goes on; its exit status, or
  // 1000 + the signal that ended it.
  int Wait(Child& c) {
    Child& other = &c == &a ? b : a;
    const auto giveUp = std::chrono::steady_clock::now() + kGuard;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < giveUp) {
      ended = !Pump(c, 20ms);
      Pump(other, 0ms);
    }
    if (!ended) return -1;  // still running past the guard
    int status = 0;
    waitpid(std::exchange(c.pid, -1), &status, 0);
    close(std::exchange(c.out, -1));
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  }
  static void Kill(Child& c) {
    if (c.pid > 0) {
      kill(c.pid, SIGKILL);
      waitpid(c.pid, nullptr, 0);
    }
    if (c.out >= 0) close(c.out);
    c = {};
  }
  // The plain text of a key in a device's store; "<none>" when it lacks it.
  static std::string Held(const fs::path& saveDir, const std::string& key) {
    engine::Preferences::Open(saveDir.string());
    const bool has = engine::Preferences::HasKey(key);
    engine::Preferences::Close();
    return has ? StoreOf(saveDir, {key})[key] : "<none>";
  }
  static game::PlayerDataInfor ProfileIn(const fs::path& saveDir) {
    const std::string text = Held(saveDir, "Key_UserInfor");
    return text == "<none>" ? game::PlayerDataInfor() : game::SaveJson::Read<game::PlayerDataInfor>(text);
  }
  Child a, b;
};

// A signs in with Google, names itself, picks slot 0 and plays _Sample on
// the fixed clock; B, a device of its own, signs in to the same account
// through the browser while A plays. B's lobby shows A's profile and slot 0
// with its time; A, at its next check, saves its play time, clears its save
// but for the notice, logs B's device and ends by itself.
TEST_F(OneDeviceTest, ASecondDeviceSigningInEndsThePlayOnTheFirst) {
  const fs::path devA = dir / "A", devB = dir / "B", cloud = dir / "cloud";
  for (const fs::path& d : {devA, devB, cloud}) fs::create_directories(d);
  engine::Application::SetContentDirectory(GAME_DATA_DIR);
  engine::RegisterEngineTypes();  // the service settings asset
  engine::test::LoopbackIdentityProvider idp;
  nlohmann::json services = idp.ServicesJson("000000000000-sidescroller.apps.googleusercontent.com");
  services["browserCommand"] = BROWSER_STANDIN;
  const std::string servicesFile = Write("services.json", services.dump());
  // The notice, then Google; the browser takes real time, so the frames do too.
  const std::string signIn = Write("google.input",
                                   "120 pointer down 0 640 210\n122 pointer up 0 640 210\n"    // accept
                                   "150 pointer down 0 640 315\n152 pointer up 0 640 315\n");  // Google

  // A signs in; once its store holds the Google account it is stopped.
  Spawn(a, devA, {"--headless", "--seed", "1", "--device-id", "devA", "--services", servicesFile, "--input", signIn});
  ASSERT_TRUE(PumpUntil([&] { return ProfileIn(devA).avatar == 1; })) << a.log;
  const std::string user = Held(devA, "Key_UserID");
  ASSERT_TRUE(game::DataManager::IsCloudUserID(user)) << user;
  kill(a.pid, SIGTERM);
  ASSERT_EQ(Wait(a), 128 + SIGTERM) << a.log;

  // A again, on the fixed clock: the lobby opens on the name panel; the name,
  // an age, Play, the first row, and _Sample runs until the check ends it.
  const std::string play = Write("play.input",
                                 "200 pointer down 0 640 400\n202 pointer up 0 640 400\n"  // the name field
                                 "210 text Ann\n"
                                 "230 pointer down 0 640 240\n232 pointer up 0 640 240\n"  // confirm
                                 "260 pointer down 0 760 310\n262 pointer up 0 760 310\n"  // 18+
                                 "300 pointer down 0 580 410\n302 pointer up 0 580 410\n"  // Play
                                 "330 pointer down 0 580 460\n332 pointer up 0 580 460\n");  // slot 0
  const std::string dumpA = (dir / "a.json").string();
  Spawn(a, devA, {"--headless", "--fixed-clock", "--seed", "1", "--device-id", "devA", "--services", servicesFile,
                  "--input", play, "--dump-state", dumpA});
  const std::string node = "UserID: " + user;
  long long playedBefore = 0;  // A's play time in the cloud once it plays
  ASSERT_TRUE(PumpUntil([&] {
    const std::string t = CloudValue(cloud, node + "/Key_TimePlayGame0");
    playedBefore = t.empty() ? 0 : std::stoll(t);
    return playedBefore > 0;
  })) << a.log;

  const std::string dumpB = (dir / "b.json").string();
  Spawn(b, devB, {"--headless", "--seed", "1", "--device-id", "devB", "--services", servicesFile, "--input", signIn,
                  "--dump-state", dumpB});
  ASSERT_EQ(Wait(a), 0) << "A ends by itself\n" << a.log;
  EXPECT_NE(a.log.find("<Color=blue>Quit : devB</Color>"), std::string::npos) << a.log;
  ASSERT_EQ(nlohmann::json::parse(std::ifstream(dumpA))[0]["scene"], "_Sample") << a.log;
  // Nothing but the notice is left, and nothing was written after the wipe.
  EXPECT_EQ(Held(devA, "Key_UserADS"), "True");
  for (const char* key : {"Key_UserID", "Key_UserInfor", "Key_Slot", "Key_TimePlayGame0", "Key_Setting"})
    EXPECT_EQ(Held(devA, key), "<none>") << key;
  const long long playedA = std::stoll(CloudValue(cloud, node + "/Key_TimePlayGame0"));
  EXPECT_GE(playedA, playedBefore) << "A saved its play time before it left";
  EXPECT_EQ(CloudValue(cloud, node + "/Key_Slot"), "0") << "A played slot 0";
  EXPECT_EQ(nlohmann::json::parse(CloudValue(cloud, node + "/Key_UserIP")), (nlohmann::json{{"ip", "devB"}}));
  EXPECT_EQ(nlohmann::json::parse(CloudValue(cloud, node + "/Key_UserInfor"))["Name"], "Ann");

  // B lands on the account panel with A's profile and slot 0's time.
  ASSERT_TRUE(PumpUntil([&] { return ProfileIn(devB).Name == "Ann" && ProfileIn(devB).avatar == 1; })) << b.log;
  EXPECT_EQ(Held(devB, "Key_UserID"), user) << "one Google account, one user";
  kill(b.pid, SIGTERM);
  ASSERT_EQ(Wait(b), 128 + SIGTERM) << b.log;
  const long long playedB = std::stoll(Held(devB, "Key_TimePlayGame0"));
  EXPECT_GE(playedB, playedBefore);
  EXPECT_LE(playedB, playedA);
  const auto scenes = nlohmann::json::parse(std::ifstream(dumpB));
  ASSERT_EQ(scenes[0]["scene"], "Lobby") << b.log;
  EXPECT_TRUE(ObjectAt(scenes[0], "Lobby/SignIn/Account/AvatarButton")["activeSelf"].get<bool>()) << b.log;
  EXPECT_EQ(FieldsOf(ObjectAt(scenes[0], "Lobby/SignIn/Account/Panel/Box/Name"), "Text")["text"], "Ann");
  EXPECT_EQ(FieldsOf(ObjectAt(scenes[0], "Lobby/SlotMenu/Slot0/Time"), "Text")["text"],
            game::LobbyManager::FormatPlayTime(playedB));
  std::stringstream browser;
  browser << std::ifstream(dir / "browser.log").rdbuf();
  int handedOver = 0;
  for (std::size_t at = 0; (at = browser.str().find("handler exited 0", at)) != std::string::npos; ++at) ++handedOver;
  EXPECT_EQ(handedOver, 2) << "each sign-in came back through a second start\n" << browser.str();
}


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
  nlohmann::json Replay(const std::string& scene, const char* input, int frames) {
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
  const nlohmann::json level = Replay(kSampleStretches, "sample_first_play.input", 515);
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
  const nlohmann::json lobby = Replay(kSampleStretches, "sample_first_play.input", 700);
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
  // Placed at the meadow's post, (30.5, -3.45), where a hero stands on the
  // hollow's ground: a hero without control falls until it lands, so it
  // stays there only on ground at that height.
  EXPECT_NEAR(At(arrived, "Player")["position"]["x"].get<float>(), 30.5f, 1e-3f);
  EXPECT_NEAR(At(arrived, "Player")["position"]["y"].get<float>(), -3.45f, 1e-3f);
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

}  // namespace

// ---- finishing times reaching the leaderboard ----

// Four accounts on one cloud folder, each its own device and store. A, B
// and C enter LastSence with their play time, which records their finish in
// the cloud; D only plays _Sample. Their lobbies list the finishers by time
// with each player's own row.
class LeaderboardRunTest : public TwoDevicesTest {
 protected:
  struct Account {
    std::string id, name;
    long long played;
  };
  static std::string NodeOf(const Account& a) { return "UserID: " + a.id; }
  fs::path SaveOf(const Account& a) const { return dir / a.id; }
  fs::path Cloud() const { return dir / "cloud"; }

  // As sign-in and a first slot leave a device: the notice accepted, the
  // user id and profile, the device record in the cloud, slot "0" played.
  void Prepare(const Account& a) {
    fs::create_directories(SaveOf(a));
    fs::create_directories(Cloud());
    const std::string profile = game::SaveJson::Write(game::PlayerDataInfor(a.name, "20", 0));
    game::UIResourcesData seenGuide;
    seenGuide.start = false;
    PlantLocal(SaveOf(a), {{"Key_UserADS", "True"},
                           {"Key_UserID", a.id},
                           {"Key_UserInfor", profile},
                           {"Key_Slot", "0"},
                           {"Key_TimePlayGame0", std::to_string(a.played)},
                           {"Key_Resources0", game::SaveJson::Write(seenGuide)}});
    PlantCloud(Cloud(), NodeOf(a) + "/Key_UserInfor", profile);
    PlantCloud(Cloud(), NodeOf(a) + "/Key_UserIP", R"({"ip":"dev)" + a.id + R"("})");
  }
  int Play(const Account& a, const std::string& scene) {
    return Run({"--headless", "--fixed-clock", "--scene", scene, "--frames", "5", "--save-dir", SaveOf(a).string(),
                "--cloud-dir", Cloud().string(), "--device-id", "dev" + a.id});
  }
  // The lobby of `a` with its leaderboard button tapped; the last frame's dump.
  Dumped Board(const Account& a, std::vector<std::string> extra = {}, const std::string& scene = "Lobby") {
    const std::string input = Write("rank.input", "150 pointer down 0 " + kBoardButton + "\n152 pointer up 0 " +
                                                      kBoardButton + "\n");
    const std::string dump = (dir / ("out-" + a.id + ".json")).string();
    std::vector<std::string> args = {"--offscreen", "--scene", scene, "--input", input, "--fixed-clock", "--seed", "2",
                                     "--frames", "200", "--dump-state", dump, "--screenshot",
                                     (dir / ("rank-" + a.id + ".png")).string(), "--save-dir", SaveOf(a).string(),
                                     "--cloud-dir", Cloud().string(), "--device-id", "dev" + a.id};
    args.insert(args.end(), extra.begin(), extra.end());
    EXPECT_EQ(Run(args), 0) << log;
    return Dumped{nlohmann::json::parse(std::ifstream(dump))[0]};
  }
  static std::vector<std::string> RowOf(const Dumped& d, const std::string& row) {
    const std::string at = "Lobby/Leaderboard/RankPanel/Window/" + row + "/";
    std::vector<std::string> texts;
    for (const char* part : {"Level", "Name", "Time"}) texts.push_back(d.Field(at + part, "Text", "text"));
    return texts;
  }
  static inline const std::string kBoardButton = "310 240";  // the main menu's leaderboard button

  const Account a{"uidA", "Ann", 1000}, b{"uidB", "Bob", 900}, c{"uidC", "Cid", 5000}, d{"uidD", "Dee", 700};
};

TEST_F(LeaderboardRunTest, FinishesInTheLastSceneAreListedByTimeInEveryLobby) {
  engine::Application::SetContentDirectory(GAME_DATA_DIR);
  engine::RegisterEngineTypes();  // the service settings asset
  for (const Account* p : {&a, &b, &c, &d}) Prepare(*p);
  for (const Account* p : {&a, &b, &c}) ASSERT_EQ(Play(*p, "LastSence"), 0) << log;
  ASSERT_EQ(Play(d, "_Sample"), 0) << log;
  for (const Account* p : {&a, &b, &c}) {
    const auto finish = nlohmann::json::parse(CloudValue(Cloud(), NodeOf(*p) + "/Key_TimeFinishGame"));
    EXPECT_EQ(finish["numberLeaderBoard"], game::FinishGame::kLeaderBoardBase - p->played) << p->id;
    EXPECT_EQ(finish["time"], p->played) << p->id;
    EXPECT_EQ(finish["name"], p->name) << p->id;
  }
  EXPECT_EQ(CloudValue(Cloud(), NodeOf(d) + "/Key_TimeFinishGame"), "") << "D never reached the last scene";

  const Dumped boardA = Board(a);
  EXPECT_TRUE(boardA.Active("Lobby/Leaderboard/RankPanel")) << "the tap missed the leaderboard button";
  EXPECT_EQ(RowOf(boardA, "List/Content/Row1"), (std::vector<std::string>{"1", "Bob", "00:15:00"}));
  EXPECT_EQ(RowOf(boardA, "List/Content/Row2"), (std::vector<std::string>{"2", "Ann", "00:16:40"}));
  EXPECT_EQ(RowOf(boardA, "List/Content/Row3"), (std::vector<std::string>{"3", "Cid", "01:23:20"}));
  EXPECT_FALSE(boardA.Active("Lobby/Leaderboard/RankPanel/Window/List/Content/Row4"));
  EXPECT_EQ(RowOf(boardA, "You"), (std::vector<std::string>{"2", "Ann", "00:16:40"}));
  EXPECT_FALSE(boardA.Active("Lobby/Leaderboard/RankPanel/Window/Loading"));
  EXPECT_TRUE(fs::exists(dir / "rank-uidA.png"));

  EXPECT_EQ(RowOf(Board(d), "You"), (std::vector<std::string>{"--", "Dee", "--:--:--"}));

  // Offline the sign-in cover waits over the menu, so the tap never reaches
  // the button: the board, unopened, still holds its loading text.
  const Dumped offline = Board(a, {"--offline"});
  EXPECT_TRUE(offline.Object("Lobby/Leaderboard/RankPanel/Window/Loading")["activeSelf"].get<bool>());
  EXPECT_EQ(offline.Field("Lobby/Leaderboard", "RankInfor", "index"), 0);
  EXPECT_FALSE(offline.Object("Lobby/Leaderboard/RankPanel/Window/List/Content/Row1")["activeSelf"].get<bool>());

  // The lobby with a board that fetches the last two only: C is past them.
  std::ifstream lobbyFile(std::string(GAME_DATA_DIR) + "/scenes/Lobby.scene.json");
  std::string lobby((std::istreambuf_iterator<char>(lobbyFile)), std::istreambuf_iterator<char>());
  const std::string authored = R"("count": 100,)";
  ASSERT_NE(lobby.find(authored), std::string::npos);
  lobby.replace(lobby.find(authored), authored.size(), R"("count": 2,)");
  EXPECT_EQ(RowOf(Board(c, {}, Write("Lobby.scene.json", lobby)), "You"),
            (std::vector<std::string>{"2+", "Cid", "01:23:20"}));
}

// The New-Year event's replay cut at its open panel, on a slot that has met
// both goals, with the UTC clock in January 2025: both marks, the claim open,
// and the gift's button beside the offer.
TEST_F(RunnerTest, TheNewYearReplayOpensTheEventPanelWithBothGoalsMet) {
  PlantSeenGuide();
  engine::Preferences::Open(dir.string());
  game::SaveGame::SaveData(R"({"listGift":[{"typeResourcesGift":20,"process":[3,900],"finish":false}]})",
                           "Key_GiftKey_Slot", false);
  engine::Preferences::Close();
  const std::string dump = (dir / "newyear.json").string(), shot = (dir / "newyear.png").string();
  ASSERT_EQ(Run({"--offscreen", "--scene", kSampleStretches, "--fixed-clock", "--seed", "1", "--utc", "2025-01-15T12:00:00Z",
                 "--input", std::string(GAME_FIXTURE_DIR) + "/meta/newyear.input", "--frames", "360",
                 "--dump-state", dump, "--screenshot", shot}),
            0)
      << log;
  const Dumped d{nlohmann::json::parse(std::ifstream(dump))[0]};
  EXPECT_TRUE(d.Active("NewYearEvent/Panel")) << "the prompt's tap missed";
  EXPECT_TRUE(d.Active("NewYearEvent/Panel/Window/GoalAdverts/Box/Mark"));
  EXPECT_TRUE(d.Active("NewYearEvent/Panel/Window/GoalTime/Box/Mark"));
  EXPECT_TRUE(d.Field("NewYearEvent/Panel/Window/Claim", "Button", "interactable").get<bool>());
  EXPECT_TRUE(d.Active("UICanvas/safe/NewYearGift/GiftButton"));
  EXPECT_FALSE(d.Active("NewYearGate"));
  EXPECT_TRUE(fs::exists(shot));
}
