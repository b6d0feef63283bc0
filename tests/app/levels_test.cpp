// The play-through, one level at a time: each scene's recorded route is
// replayed by the plain runner from a save folder planted by the route driver
// at the scene's start side, headless on the fixed clock, and the state dump
// and the store show where the hero got to and what the level counted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/save/BossData.h"
#include "core/save/PositionPlayer.h"
#include "core/save/SaveGame.h"
#include "core/save/SaveJson.h"
#include "core/save/TypeDutyManager.h"
#include "core/save/UIItemData.h"
#include "engine/store/Preferences.h"

namespace fs = std::filesystem;

namespace {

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

  static std::string Quoted(const std::string& s) { return "'" + s + "'"; }

  // Plants the route's save folder, replays its input for `frames` and reads
  // the dump; the runner's output is kept in `log`.
  nlohmann::json Replay(const std::string& scene, const std::string& route, const std::string& input, int frames) {
    const fs::path save = dir / "save", dump = dir / "dump.json", out = dir / "out.log";
    const std::string plant = Quoted(ROUTE_DRIVER) + " " + Quoted(route) + " --plant-only --save-dir " +
                              Quoted(save.string()) + " > " + Quoted(out.string()) + " 2>&1";
    EXPECT_EQ(std::system(plant.c_str()), 0) << Log(out);
    const std::string run = Quoted(GAME_RUNNER) + " --headless --scene " + scene + " --fixed-clock --seed 1" +
                            " --save-dir " + Quoted(save.string()) + " --input " + Quoted(input) + " --frames " +
                            std::to_string(frames) + " --dump-state " + Quoted(dump.string()) + " > " +
                            Quoted(out.string()) + " 2>&1";
    EXPECT_EQ(std::system(run.c_str()), 0) << Log(out);
    log = Log(out);
    std::ifstream in(dump);
    return in ? nlohmann::json::parse(in).at(0) : nlohmann::json{};
  }

  static std::string Log(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  static const nlohmann::json* ObjectAt(const nlohmann::json& scene, const std::string& path) {
    for (const auto& o : scene["objects"])
      if (o["path"] == path) return &o;
    return nullptr;
  }

  // The stored record of a per-slot key of the planted slot "0".
  template <typename T>
  std::optional<T> Stored(const std::string& key) const {
    engine::Preferences::Open((dir / "save").string());
    const auto text = game::SaveGame::LoadData(key + "0");
    engine::Preferences::Close();
    if (!text) return std::nullopt;
    return game::SaveJson::Read<T>(*text);
  }

  static const game::TypeDutyManager::DutyInfor* Duty(const game::TypeDutyManager& duties,
                                                     game::TypeResourcesDuty type) {
    for (const auto& d : duties.typeResourcesDuties)
      if (d.typeResourcesDuty == type) return &d;
    return nullptr;
  }

  fs::path dir;
  std::string log;
};

// The cave from its start side: up the cavern's shelves, the three stones and
// the three jewels on the way, the waymark at the hall's landing, the gate and
// the brood mother, then back through the raised door over the end ledge and
// out to the last scene's start side.
TEST_F(LevelRunTest, TheCaveIsClimbedAndItsBossBeatenOnTheWayToTheLastScene) {
  using game::TypeResourcesDuty;
  using game::TypeResourcesScenes;
  const nlohmann::json d = Replay("Cave", GAME_FIXTURE_DIR "/play/routes/Cave.route.json",
                                  GAME_FIXTURE_DIR "/play/routes/Cave.input", 6470);
  ASSERT_EQ(d.value("scene", ""), "LastSence") << "the hero arrived in the next scene\n" << log;
  const nlohmann::json* hero = ObjectAt(d, "Player");
  ASSERT_NE(hero, nullptr);
  EXPECT_NEAR((*hero)["position"]["x"].get<float>(), -7, 0.5f) << "at the last scene's start side";

  const auto bosses = Stored<game::BossData>("Key_BossData");
  ASSERT_TRUE(bosses);
  EXPECT_EQ(bosses->typeResourcesScenes, std::vector<TypeResourcesScenes>{TypeResourcesScenes::Cave});
  const auto opened = Stored<game::BossData>("Key_DutyScene");
  ASSERT_TRUE(opened);
  EXPECT_NE(std::find(opened->typeResourcesScenes.begin(), opened->typeResourcesScenes.end(), TypeResourcesScenes::Cave),
            opened->typeResourcesScenes.end())
      << "the cave's missions opened on its first entry";

  const auto duties = Stored<game::TypeDutyManager>("Key_Duty");
  ASSERT_TRUE(duties);
  const auto* jewels = Duty(*duties, TypeResourcesDuty::Duty_Collection_Jewel);
  const auto* boss = Duty(*duties, TypeResourcesDuty::Duty_Destroy_The_Boss_Cave);
  ASSERT_TRUE(jewels && boss) << "both cave missions are held";
  EXPECT_EQ(jewels->process, 3) << "the three jewels counted";
  EXPECT_EQ(jewels->processMax, 3);
  EXPECT_EQ(boss->process, 1) << "the brood mother counted";

  const auto items = Stored<game::UIItemData>("Key_Item");
  ASSERT_TRUE(items);
  for (const auto& tab : items->listItemDatas)
    for (const auto& e : tab.elementTypeResourcesItemData)
      EXPECT_NE(e.typeResourcesItemData, game::TypeResourcesItemData::ItemStone) << "the gate took the three stones";

  const auto checkpoint = Stored<game::PositionPlayer>("Key_PositionPlayer");
  ASSERT_TRUE(checkpoint);
  EXPECT_EQ(checkpoint->typeResourcesScenes, TypeResourcesScenes::Cave) << "the waymark before the gate";
  EXPECT_NEAR(checkpoint->position.x, 28.8f, 1e-4f);
}

}  // namespace
