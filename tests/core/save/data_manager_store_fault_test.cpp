// A player's save survives a store that cannot be written for a while: held
// by another program, or in a folder the game may not write.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/runtime/Log.h"
#include "tests/core/save/DataManagerFixture.h"
#include "tests/support/FaultVfs.h"
#include "tests/support/StoreHolder.h"

namespace game::test {
namespace {

using namespace engine;

constexpr int kGold = 750;
constexpr std::int64_t kPlayed = 3600;

class StoreFaultGameTest : public DataManagerTest {
 protected:
  void SetUp() override {
    DataManagerTest::SetUp();
    DataManager* store = StartScene();
    store->SaveDataUIResources(kGold, -1, -1, -1);
    store->timePlayGame = kPlayed;
    store->SaveDataTimePlayGame();
    Quit();
  }
  // As the game quits: the scene goes, the store writes what is pending.
  void Quit() {
    SceneManager::UnloadAll();
    Preferences::Close();
  }
  void ExpectSaveKept() {
    DataManager* store = StartScene();
    EXPECT_EQ(store->UIResourcesData().gold, kGold);
    EXPECT_EQ(store->TimePlayGame(), kPlayed);
  }
  std::filesystem::path File() const { return std::filesystem::path(saveDir) / Preferences::kFileName; }
};

TEST_F(StoreFaultGameTest, AStoreHeldAtStartAndReleasedInPlayKeepsGoldAndPlayTime) {
  engine::test::StoreHolder other(File(), engine::test::StoreHolder::Hold::Exclusive);
  LogCapture log;
  DataManager* store = StartScene();
  EXPECT_EQ(store->UIResourcesData().gold, UIResourcesData{}.gold);  // nothing could be read
  StepSeconds(12);  // the play-time saver tries and fails
  other.Release();
  store->SaveDataUIResources(5, -1, -1, -1);
  StepSeconds(12);  // and now writes, but not over values it never read
  Quit();
  EXPECT_EQ(log.Count("cannot save"), 1);
  ExpectSaveKept();
}

TEST_F(StoreFaultGameTest, AReadOnlyFolderPlaysWithTheStoredValuesAndLogsOneLine) {
  {
    engine::test::FaultVfs vfs;
    vfs.Set(engine::test::FaultVfs::Fault::ReadOnly);
    LogCapture log;
    DataManager* store = StartScene();
    EXPECT_EQ(store->UIResourcesData().gold, kGold);
    EXPECT_EQ(store->TimePlayGame(), kPlayed);
    StepSeconds(12);
    store->SaveDataUIResources(5, -1, -1, -1);
    EXPECT_GT(store->TimePlayGame(), kPlayed);
    Quit();
    EXPECT_EQ(log.Count("cannot save"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
  ExpectSaveKept();
}

}  // namespace
}  // namespace game::test
