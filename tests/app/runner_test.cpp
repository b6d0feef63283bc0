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
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/save/LoadSceneData.h"
#include "core/save/DataManager.h"
#include "core/save/PlayerDataInfor.h"
#include "core/save/PositionPlayer.h"
#include "core/save/SaveGame.h"
#include "core/save/SaveJson.h"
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

  fs::path dir;
  pid_t pid = -1;
  int out = -1;
  std::string log;
};

// A run that ends normally says so; the refusals below are not a broken harness.
TEST_F(RunnerTest, AShortHeadlessRunEndsWithStatusZero) {
  EXPECT_EQ(Run({"--headless", "--fixed-clock", "--frames", "3"}), 0) << log;
  EXPECT_NE(log.find("Running the scene Loader"), std::string::npos) << "the first scene of the build list\n" << log;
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
  const Case cases[] = {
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
