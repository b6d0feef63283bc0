// The route driver as a level author runs it: the real `route-driver` plays
// a route over a frozen copy of _Sample (walk right over the spikes, hop the
// near crate, kill the goblin, reach a point past it) and writes its replay
// file into the build folder; the plain `game` replays that file from a
// freshly planted save and ends in the very state the driver ended in. The
// committed copy of the replay still plays the route, and faulty routes and
// steps that cannot be done fail with a message saying where.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kFixtures = fs::path(GAME_FIXTURE_DIR) / "tools" / "route";
const std::string kRoute = (kFixtures / "sample.route.json").string();
const std::string kScene = (kFixtures / "_Sample.scene.json").string();
const std::string kCommitted = (kFixtures / "sample.input").string();
constexpr float kGoalX = 26, kGoalTolerance = 0.3f;  // the route's last step

struct Ran {
  int status = -1;
  std::string log;
};

class RouteDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(ROUTE_OUT_DIR) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }

  // Runs a command with this test's folder as home; its exit status and output.
  Ran Run(const std::string& command) const {
    const std::string logFile = (dir / "log.txt").string();
    std::ostringstream cmd;
    cmd << "HOME=" << dir << " XDG_DATA_HOME=" << dir << " " << command << " >" << logFile << " 2>&1";
    const int status = std::system(cmd.str().c_str());
    std::ifstream in(logFile);
    Ran r{WIFEXITED(status) ? WEXITSTATUS(status) : 1000, std::string(std::istreambuf_iterator<char>(in), {})};
    return r;
  }
  Ran Drive(const std::string& route, const std::string& save, const std::string& record,
            const std::string& extra = "") const {
    return Run(std::string(ROUTE_DRIVER) + " " + route + " --save-dir " + (dir / save).string() + " --record " +
               record + " " + extra);
  }
  // Plants the route's start into a fresh folder and replays `input` there.
  json Replay(const std::string& input, const std::string& save) const {
    Ran planted = Run(std::string(ROUTE_DRIVER) + " " + kRoute + " --plant-only --save-dir " + (dir / save).string());
    EXPECT_EQ(planted.status, 0) << planted.log;
    const std::string dump = (dir / (save + ".json")).string();
    Ran r = Run(std::string(GAME_RUNNER) + " --headless --scene " + kScene + " --fixed-clock --seed 1 --save-dir " +
                (dir / save).string() + " --input " + input + " --frames " + std::to_string(FramesOf(input)) +
                " --dump-state " + dump);
    EXPECT_EQ(r.status, 0) << r.log;
    return json::parse(std::ifstream(dump));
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

  static const json* Object(const json& dump, const std::string& path) {
    for (const auto& o : dump.at(0)["objects"])
      if (o["path"] == path) return &o;
    return nullptr;
  }
  static json Field(const json& o, const char* type, const char* name) {
    for (const auto& c : o["components"])
      if (c["type"] == type) return c["fields"][name];
    return nullptr;
  }
  // The route's end as the dump shows it.
  static void ExpectRouteDone(const json& dump) {
    ASSERT_EQ(dump.at(0)["scene"], "_Sample");
    const json* hero = Object(dump, "Player");
    ASSERT_NE(hero, nullptr);
    EXPECT_NEAR((*hero)["position"]["x"].get<float>(), kGoalX, kGoalTolerance) << "the hero reached the point";
    EXPECT_EQ(Field(*hero, "PlayerInfor", "health"), 100) << "hopping the spikes";
    const json* goblin = Object(dump, "Enemy_Goblin/Body");
    ASSERT_NE(goblin, nullptr);
    EXPECT_TRUE(Field(*goblin, "EnemyController", "isDead").get<bool>()) << "the goblin was killed";
    EXPECT_EQ(Field(*goblin, "EnemyController", "currentHp"), 0);
    const json* crate = Object(dump, "CrateNear");
    ASSERT_NE(crate, nullptr) << "the crate was hopped, not broken";
    EXPECT_NEAR((*crate)["position"]["x"].get<float>(), 9.9f, 0.01f) << "nor pushed";
  }

  fs::path dir;
};

TEST_F(RouteDriverTest, TheDriversRecordReplaysToTheStateTheDriverEndedIn) {
  const std::string record = (dir / "sample.input").string();
  const std::string driverDump = (dir / "driver.json").string();
  const Ran driven = Drive(kRoute, "save-drive", record, "--dump-state " + driverDump);
  ASSERT_EQ(driven.status, 0) << driven.log;
  EXPECT_NE(driven.log.find("step 3 (strike Enemy_Goblin) ended at frame"), std::string::npos) << driven.log;
  EXPECT_FALSE(fs::exists(record + ".partial"));
  const json driverEnd = json::parse(std::ifstream(driverDump));
  ExpectRouteDone(driverEnd);

  const json replayed = Replay(record, "save-replay");
  ExpectRouteDone(replayed);
  EXPECT_TRUE(replayed == driverEnd) << "the replay ends in the driver's own end state, object for object";
}

TEST_F(RouteDriverTest, TheCommittedReplayStillPlaysTheRoute) {
  const std::string driverDump = (dir / "driver.json").string();
  const Ran driven = Drive(kRoute, "save-drive", (dir / "fresh.input").string(), "--dump-state " + driverDump);
  ASSERT_EQ(driven.status, 0) << driven.log;
  const json replayed = Replay(kCommitted, "save-replay");
  ExpectRouteDone(replayed);
  EXPECT_TRUE(replayed == json::parse(std::ifstream(driverDump)))
      << "the committed " << kCommitted << " no longer replays as the route plays now; record it again with\n"
      << "  tools/route-driver " << kRoute << " --save-dir $(mktemp -d)/save --record " << kCommitted;
}

// A route the driver cannot read, and a step it cannot finish, fail with a
// line that says which step and why; the replay file is left as it was.
TEST_F(RouteDriverTest, FaultyRoutesAndStepsThatCannotBeDoneFailSayingWhere) {
  struct Case {
    const char* what;
    const char* steps;
    const char* says;
  };
  const Case cases[] = {
      {"two actions", R"([{"goto": [3], "jump": 1}])", "step 1: a step names exactly one of"},
      {"a member of another action", R"([{"goto": [3], "range": [0, 1]}])", "step 1: 'range' does not go with goto"},
      {"an unknown condition", R"([{"wait": 1}, {"until": "boss dead"}])", "step 2: until wants \"scene NAME loaded\""},
      {"an unknown control", R"([{"hold": "up", "frames": 3}])", "step 1: hold names no control: 'up'"},
      {"a wrong value type", R"([{"goto": ["far"]}])", "step 1.goto[0]: expected a number"},
      {"a wall in the way", R"([{"goto": [-30], "budget": 400}])",
       "step 1 (goto [-30]): not done within 400 frames; hero at (-"},
      {"a target that is not there", R"([{"strike": "Enemy_Dragon"}])",
       "step 1 (strike Enemy_Dragon): 'Enemy_Dragon' names no object shown in the scene; hero at ("},
  };
  const std::string record = (dir / "kept.input").string();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const std::string route = (dir / ("route" + std::to_string(i) + ".json")).string();
    std::ofstream(route) << R"({"start": {"scene": ")" << kScene
                         << R"(", "seed": 1, "plant": {"guideSeen": true}}, "steps": )" << c.steps << "}";
    std::ofstream(record) << "# kept\n";
    const Ran r = Drive(route, "save" + std::to_string(i), record);
    EXPECT_NE(r.status, 0) << c.what;
    EXPECT_NE(r.log.find(c.says), std::string::npos) << c.what << "\n" << r.log;
    std::ifstream kept(record);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "# kept\n") << c.what;
  }
  // A strike of what the road may not have left is no fault: the route goes on.
  const std::string maybe = (dir / "maybe.json").string();
  std::ofstream(maybe) << R"({"start": {"scene": ")" << kScene << R"(", "seed": 1, "plant": {"guideSeen": true}}, )"
                       << R"("steps": [{"strike": "Enemy_Dragon", "ifShown": true}, {"goto": [8.6], "jumpAt": [-2.6]}]})";
  const Ran shown = Drive(maybe, "save-maybe", (dir / "maybe.input").string());
  EXPECT_EQ(shown.status, 0) << shown.log;
  EXPECT_NE(shown.log.find("step 2 (goto [8.6]) ended at frame"), std::string::npos) << shown.log;

  // A route starts from a fresh save folder, so that its record replays the same way.
  fs::create_directories(dir / "used");
  std::ofstream(dir / "used" / "preferences.db") << "x";
  const Ran used = Drive(kRoute, "used", record);
  EXPECT_EQ(used.status, 2);
  EXPECT_NE(used.log.find("used is not empty: a route starts from a fresh one"), std::string::npos) << used.log;
}

// Right after a scene change the new scene fades in under a cover that takes
// every touch. The meadow's route with the valley's first step straight after
// the arrival: the driver presses the move button only once a touch reaches
// it, so the hero walks off as the cover lifts instead of standing under a
// finger the cover swallowed.
TEST_F(RouteDriverTest, AStepRightAfterASceneChangePressesOnceTheFadeLifts) {
  json route = json::parse(std::ifstream(fs::path(GAME_FIXTURE_DIR) / "play" / "routes" / "_Sample.route.json"));
  json& steps = route["steps"];
  ASSERT_EQ(steps.back(), (json{{"wait", 1}})) << "the meadow's route ends with a pause in Valley";
  steps.back() = json{{"goto", {-1}}, {"budget", 600}};  // right of where the scene holds the hero before placing him
  const std::string file = (dir / "arrive.route.json").string();
  std::ofstream(file) << route.dump();
  const Ran r = Drive(file, "save", (dir / "arrive.input").string());
  EXPECT_EQ(r.status, 0) << r.log;
  EXPECT_NE(r.log.find(" (goto [-1]) ended at frame"), std::string::npos) << r.log;
}

}  // namespace
