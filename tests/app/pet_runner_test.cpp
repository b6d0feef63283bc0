// The pets as a player meets them: the real `game` executable on _Sample
// (fixed clock, seed 3) with a fresh save folder holding slot "0" and a
// resources record naming the equipped pet, written by the store's own save
// operations. Each row replays its input, then reads the state dump and the
// store.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "core/save/DataManager.h"
#include "core/save/SaveGame.h"
#include "core/save/SaveJson.h"
#include "core/save/StoneData.h"
#include "core/save/UIResourcesData.h"
#include "engine/store/Preferences.h"
#include "tests/support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using game::TypeResourcesItemData;
using nlohmann::json;

// Each check starts from a save folder planted through the store's own calls, then runs the game
// as a child process on a recorded input, and judges it only by what that process left behind: the
// state dump, the log and the store. The order is Plant, then Run, then the readers; Fresh comes
// first when one test goes through several rows, because they share one folder. Run returns the
// dumped scene and fills `log`, while Stored, Resources and Removed reopen the store after the
// game has exited. The table below pairs a pet, an optional health, an input and a frame count
// with a check that calls these helpers.
class PetRunnerTest : public ::testing::Test {
 public:  // the rows' checks below use the helpers

  // Slot "0" chosen, past its first-play guide, and its resources naming the
  // pet, through the store's own operations.
  void Plant(TypeResourcesItemData pet, std::optional<float> hp = std::nullopt) {
    engine::Preferences::Open(dir.string());
    {
      // The inner braces destroy the DataManager before Preferences closes, so it never outlives
      // the open store.
      game::DataManager store;
      // The slot is chosen first, since the records written after it are read back under slot 0's
      // keys, such as Key_Resources0.
      store.SaveDataSlot("0");
      store.EndStart();
      store.UpDateUIResourcesPet(pet);
      // Health is the one real value passed here; without `hp` the call is skipped and the record
      // keeps the health it already has.
      if (hp) store.SaveDataUIResources(-1, *hp, -1, -1);
    }
    engine::Preferences::Close();
  }

  // Runs the replay with extra runner arguments; the scene of the dump.
  json Run(const std::string& input, int frames, const std::string& extra = "",
           const std::string& mode = "--headless") {
    const std::string dump = (dir / "state.json").string();
    const std::string logFile = (dir / "log.txt").string();
    std::ostringstream cmd;
    // Streaming an fs::path puts it in double quotes, which the shell strips; `dump`, `logFile`
    // and the fixture paths are plain strings and reach the shell unquoted. `extra` comes before
    // the redirection, so its options go to the game.
    cmd << "HOME=" << dir << " XDG_DATA_HOME=" << dir << " " << GAME_RUNNER
        << " " << mode << " --scene _Sample=" GAME_FIXTURE_DIR "/play/scenes/Sample_Stretches.scene.json --fixed-clock --seed 3 --save-dir " << dir << " --frames " << frames
        << " --input " << GAME_FIXTURE_DIR "/play/pets/" << input << " --dump-state " << dump << " " << extra
        << " >" << logFile << " 2>&1";
    const int status = std::system(cmd.str().c_str());
    std::ifstream logIn(logFile);
    log.assign(std::istreambuf_iterator<char>(logIn), {});
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
    // After a failed run the code goes on, and a missing or empty dump makes json::parse throw,
    // which also fails the test.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    const json scenes = json::parse(std::ifstream(dump));
    EXPECT_EQ(scenes.size(), 1u);
    return scenes.at(0);
  }

  std::optional<std::string> Stored(const std::string& key) {
    // The store is open just for this one read, so Run's child process and the next Plant find it
    // closed.
    engine::Preferences::Open(dir.string());
    auto text = game::SaveGame::LoadData(key);
    engine::Preferences::Close();
    return text;
  }
  game::UIResourcesData Resources() {
    auto text = Stored("Key_Resources0");
    EXPECT_TRUE(text.has_value());
    return text ? game::SaveJson::Read<game::UIResourcesData>(*text) : game::UIResourcesData{};
  }

  // The result is a reference into `scene`, so the caller has to keep that json alive while using
  // it. A missing path throws, which ends the whole test and not just the row.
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

  void Fresh() {
    // Deleting the folder also removes the last row's dump and log, so a run that fails to write
    // its dump can't be judged by an older one. The folder is made again because the shell
    // redirects the log into it.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  // Whether the stone record of slot "0" holds that id in _Sample.
  bool Removed(int id) {
    auto text = Stored("Key_StoneData0");
    // No record at all counts as nothing removed, which is what the row where the goblin lives may
    // meet.
    if (!text) return false;
    for (const auto& s : game::SaveJson::Read<game::StoneData>(*text).stoneScenes)
      if (s.typeResourcesScenes == game::TypeResourcesScenes::_Sample)
        for (const auto& e : s.id)
          if (e.id == id) return true;
    return false;
  }
  // The damage of the hero's first ground hit, as authored.
  static float HitDamage() {
    const json t = json::parse(std::ifstream(std::string(GAME_DATA_DIR) + "/templates/Hit_1.json"));
    float damage = -1;
    // A lambda can't name itself, so it is handed in as `self` to recurse. The walk goes parent
    // first, and a later DamageSender overwrites an earlier one; with none found the result stays
    // -1.
    auto walk = [&](auto& self, const json& o) -> void {
      for (const auto& c : o.value("components", json::array()))
        if (c["type"] == "DamageSender") damage = c["damage"];
      for (const auto& child : o.value("children", json::array())) self(self, child);
    };
    walk(walk, t);
    return damage;
  }
  // Health after `ticks` heals from the planted 60: rateHP of the maximum each, capped.
  void ExpectHealed(const json& scene, int ticks) {
    const json& infor = Fields(Object(scene, "Player"), "PlayerInfor");
    const float rate = Fields(Object(scene, "PetManager/Pet_4"), "Pet_4")["rateHP"].get<float>();
    const float max = infor["healthMax"].get<float>();
    // The 60 must match the health planted by the Pet_4 rows. If the rate were 0.1 and the maximum
    // 100, one heal would give 70, two 80, and ten would reach 160 and be capped at 100.
    const float expected = std::min(max, 60 + ticks * rate * max);
    EXPECT_FLOAT_EQ(Resources().hp, expected) << ticks << " heals in Key_Resources0";
    EXPECT_FLOAT_EQ(infor["health"].get<float>(), expected);
  }
  static std::string PetName(TypeResourcesItemData pet) {
    // The enum values step by ten from 200, so a value of 240 gives (240 - 200) / 10 = 4 and the
    // name "Pet_4".
    return "Pet_" + std::to_string((static_cast<int>(pet) - 200) / 10);
  }

  // Declared before `dir`, since members are initialised in declaration order and `dir` takes its
  // path from this one.
  game::test::ScratchDir scratch{"game-pet-runner-tests"};
  const fs::path dir = scratch.path();
  std::string log;
};

// The rows share the goblin's den of _Sample and the hero's spikes.
constexpr int kGoblinId = 11;      // the goblin's remembered id in _Sample
constexpr float kSpikesRight = -1.05f;  // the spikes' right edge
constexpr float kSpikes = 20;     // their damage

// An empty `hp` leaves the planted record's own health. `check` runs outside the class, which is
// why the fixture's helpers are public.
struct Row {
  const char* what;
  TypeResourcesItemData pet;
  std::optional<float> hp;
  const char* input;
  int frames;
  std::function<void(PetRunnerTest&, const json&)> check;
};

float Number(const json& j) { return j.get<float>(); }

// Frame counts pick the moment being judged. The heal rows stop 300 frames apart per heal: 360 for
// the first, 660 for the second, and 360 + 9 * 300 = 3060 for the tenth. The shield rows share one
// input and differ only in stopping at 300 or 420.
const Row kRows[] = {
    {"Pet_6: after the hero's single strike the companion's bolts kill the goblin, then it is back at its spot",
     TypeResourcesItemData::Pet_6, std::nullopt, "companion_shoots.input", 900,
     [](PetRunnerTest& t, const json& scene) {
       const json& goblin = t.Object(scene, "Enemy_Goblin/Body");
       EXPECT_FALSE(goblin["activeInHierarchy"].get<bool>()) << "hidden after its death";
       EXPECT_TRUE(t.Fields(goblin, "EnemyController")["isDead"].get<bool>());
       const float strike = t.HitDamage();
       // This gives the kill its meaning: were the goblin's health no more than one strike, it
       // could die without a single bolt.
       EXPECT_LT(strike, Number(t.Fields(goblin, "EnemyController")["maxHp"])) << "one strike alone cannot kill it";
       EXPECT_TRUE(t.Removed(kGoblinId)) << "its removal is in Key_StoneData0";
       const json& pet = t.Object(scene, "PetManager/Pet_6");
       EXPECT_TRUE(t.Fields(pet, "Pet_6")["_target"].is_null()) << "the hidden target was dropped";
       EXPECT_TRUE(t.Fields(pet, "PetMove")["allowMove"].get<bool>()) << "following again";
       const json& offset = t.Fields(pet, "PetMove")["position"];
       const json& hero = t.Object(scene, "Player")["position"];
       // PetMove's `position` is an offset from the hero, so the spot is hero plus offset. Being
       // off by 0.1 on both axes is a distance of about 0.14 and still passes.
       const float dx = Number(pet["position"]["x"]) - (Number(hero["x"]) + Number(offset["x"]));
       const float dy = Number(pet["position"]["y"]) - (Number(hero["y"]) + Number(offset["y"]));
       EXPECT_LT(std::sqrt(dx * dx + dy * dy), 0.2f) << "at its follow spot";
     }},
    {"Pet_1 on the same replay: no companion shoots, so the goblin lives",
     TypeResourcesItemData::Pet_1, std::nullopt, "companion_shoots.input", 900,
     [](PetRunnerTest& t, const json& scene) {
       const json& goblin = t.Object(scene, "Enemy_Goblin/Body");
       EXPECT_TRUE(goblin["activeInHierarchy"].get<bool>());
       EXPECT_FALSE(t.Fields(goblin, "EnemyController")["isDead"].get<bool>());
       EXPECT_FALSE(t.Removed(kGoblinId));
     }},
    {"Pet_7: charged, the shield absorbs the spikes' hit", TypeResourcesItemData::Pet_7, std::nullopt,
     "shield_spikes.input", 300,
     [](PetRunnerTest& t, const json& scene) {
       // Full health proves nothing unless the hero really went over the spikes, so the crossing
       // is checked first.
       EXPECT_GT(Number(t.Object(scene, "Player")["position"]["x"]), kSpikesRight) << "the hero crossed the spikes";
       EXPECT_EQ(t.Resources().hp, 100) << "Key_Resources0 unchanged";
       EXPECT_EQ(Number(t.Fields(t.Object(scene, "Player"), "PlayerInfor")["health"]), 100);
       EXPECT_FALSE(t.Fields(t.Object(scene, "PetManager/Pet_7"), "Pet_7")["defense"].get<bool>()) << "spent";
     }},
    {"Pet_7: after the shield's display a hit lands", TypeResourcesItemData::Pet_7, std::nullopt,
     "shield_spikes.input", 420,
     [](PetRunnerTest& t, const json&) { EXPECT_EQ(t.Resources().hp, 100 - kSpikes); }},
    {"Pet_4: the first heal", TypeResourcesItemData::Pet_4, 60.0f, "stand.input", 360,
     [](PetRunnerTest& t, const json& scene) { t.ExpectHealed(scene, 1); }},
    {"Pet_4: the second heal", TypeResourcesItemData::Pet_4, 60.0f, "stand.input", 660,
     [](PetRunnerTest& t, const json& scene) { t.ExpectHealed(scene, 2); }},
    {"Pet_4: ten heals, capped at the maximum", TypeResourcesItemData::Pet_4, 60.0f, "stand.input", 3060,
     [](PetRunnerTest& t, const json& scene) { t.ExpectHealed(scene, 10); }},
    {"Pet_1: the run at the bonus", TypeResourcesItemData::Pet_1, std::nullopt, "run.input", 200,
     [](PetRunnerTest& t, const json& scene) {
       const json& hero = t.Object(scene, "Player");
       const float bonus = Number(t.Fields(t.Object(scene, "PetManager/Pet_1"), "Pet_1")["speedMove"]);
       // With a bonus of zero the two comparisons below would hold for a pet that lends nothing.
       EXPECT_GT(bonus, 0);
       // The two components hold the bonus differently: a bonus of 0.2 shows as 1.2 here and as
       // plain 0.2 in PlayerAnimation.
       EXPECT_FLOAT_EQ(Number(t.Fields(hero, "PlayerMovement")["speedMultiDefault"]), bonus + 1);
       EXPECT_FLOAT_EQ(Number(t.Fields(hero, "PlayerAnimation")["speedMultix"]), bonus);
     }},
};

TEST_F(PetRunnerTest, EachPetLendsItsPowerOnTheSample) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    Fresh();
    Plant(row.pet, row.hp);
    const json scene = Run(row.input, row.frames);
    // Confirms that the planted pet is the one in play before the row's own check reads anything
    // about it.
    EXPECT_EQ(Fields(Object(scene, "PetManager"), "PetManager")["petCurrent"], "PetManager/" + PetName(row.pet));
    row.check(*this, scene);
  }
}

// Frame 588 of the companion's fight, drawn: the drake turned toward the
// goblin, a bolt halfway between them.
TEST_F(PetRunnerTest, TheCompanionsShotInFlight) {
  Plant(TypeResourcesItemData::Pet_6);
  const std::string shot = (dir / "companion.png").string();
  // The empty mode drops --headless in favour of --offscreen, so that there is a picture to write.
  // The input is the one the 900-frame rows replay, stopped in mid-fight.
  const json scene = Run("companion_shoots.input", 588, "--offscreen --screenshot " + shot, "");
  EXPECT_NE(log.find("Screenshot written to " + shot), std::string::npos) << log;
  const json& pet = Object(scene, "PetManager/Pet_6");
  const json& goblin = Object(scene, "Enemy_Goblin/Body");
  const json& bolt = Object(scene, "SkillManager/Pet_6_Bolt");
  const float petX = Number(pet["position"]["x"]), goblinX = Number(goblin["position"]["x"]);
  // Half a unit of margin at each end keeps a bolt just leaving the drake or just reaching the
  // goblin from passing.
  EXPECT_GT(Number(bolt["position"]["x"]), petX + 0.5f);
  EXPECT_LT(Number(bolt["position"]["x"]), goblinX - 0.5f);
  // The angle from drake to goblin in degrees, zero pointing right: a goblin 4 to the right and 1
  // below gives about -14, and the drake may differ by 2.
  const float aim = std::atan2(Number(goblin["position"]["y"]) - Number(pet["position"]["y"]), goblinX - petX) *
                    180 / 3.14159265f;
  const json& fields = Fields(pet, "Pet_6");
  EXPECT_TRUE(fields["allowRotation"].get<bool>()) << "the drake turns with its aim";
  EXPECT_NEAR(Number(fields["rotationSkill"]), aim, 2) << "aimed at the goblin";
  EXPECT_EQ(Number(pet["localScale"]["y"]), 1) << "the goblin is to its right: upright";
  // Setting PET_SHOT_COPY keeps the picture at that path. Without overwrite_existing, copy_file
  // would throw on a second run to the same file.
  if (const char* keep = std::getenv("PET_SHOT_COPY")) fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
}

}  // namespace
