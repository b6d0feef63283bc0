// One whole-record save (scramble, store, commit) against a plain SQLite
// upsert of the same bytes, and loading every record at scene start against
// plain reads of the same rows.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "bench/BenchRatio.h"
#include "core/save/DataManager.h"
#include "core/save/SaveGame.h"
#include "core/save/SaveJson.h"
#include "engine/EngineModules.h"
#include "engine/cloud/CloudServices.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/MainThread.h"
#include "engine/store/Preferences.h"

using namespace engine;
using namespace game;

namespace {

namespace fs = std::filesystem;

fs::path BenchDir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / "save-bench";
    fs::remove_all(d);
    fs::create_directories(d);
    Application::SetSaveDirectory(d.string());
    return d;
  }();
  return dir;
}

// The store's own connection settings, on a file of its own.
class PlainTable {
 public:
  PlainTable() {
    sqlite3_open((BenchDir() / "plain.db").c_str(), &db_);
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &upsert_, nullptr);
    sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &select_, nullptr);
  }
  ~PlainTable() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(select_);
    sqlite3_close(db_);
  }
  void Upsert(const std::string& key, const std::string& value) {
    sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    sqlite3_step(upsert_);
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  }
  std::size_t Read(const std::string& key) {
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::size_t n = 0;
    if (sqlite3_step(select_) == SQLITE_ROW) n = static_cast<std::size_t>(sqlite3_column_bytes(select_, 0));
    return n;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
};

// A store outside any scene, as the menu scenes drive it, with every record
// loaded and the slot chosen.
DataManager& Store() {
  static DataManager* store = [] {
    BenchDir();
    auto* s = new DataManager();
    s->SaveDataSlot("0");
    s->LoadAllData();
    for (int id = 0; id < 500; ++id) s->stoneData.Add(100000 + id, TypeResourcesScenes::Swamp, 1234567890LL + id);
    s->SaveDataStone(7, TypeResourcesScenes::Cave, 5);
    for (int i = 0; i < 7; ++i) s->SavaDataLoadScene(s->loadSceneData.sceneInfor[i].typeResourcesScenes, true, i % 2);
    return s;
  }();
  return *store;
}

// Each save benchmark alternates its own write with the other side's
// untimed, so both meet the same disk and the same load. A commit waits for
// the disk, whose stalls make means jumpy on a busy machine; the counter
// "median_ratio" is the median of the timed side over the other side, pair
// by pair, which they move much less.
template <typename Timed, typename Other>
void Alternate(benchmark::State& state, Timed timed, Other other) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> ratios;
  for (auto _ : state) {
    auto t0 = Clock::now();
    timed();
    auto t1 = Clock::now();
    other();
    auto t2 = Clock::now();
    const double mine = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(mine);
    ratios.push_back(mine / std::chrono::duration<double>(t2 - t1).count());
  }
  std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
  if (!ratios.empty()) state.counters["median_ratio"] = ratios[ratios.size() / 2];
}

// Removing an id that is not there rewrites the whole record unchanged.
void SaveStones() { Store().RemoveDataStone(-1, TypeResourcesScenes::Swamp); }

void UpsertStones() {
  static PlainTable table;
  static const std::string bytes = Preferences::GetString("Key_StoneData0");
  table.Upsert("Key_StoneData0", bytes);
}

// The scene-entry write skips the flush; the commit is timed with it.
void SaveLoadScene() {
  Store().SavaDataLoadScene(TypeResourcesScenes::Valley, true, false);
  Preferences::Save();
}

void UpsertLoadScene() {
  static PlainTable table;
  static const std::string bytes = Preferences::GetString("Key_LoadScene0");
  table.Upsert("Key_LoadScene0", bytes);
}

// The same save with the cloud reference set, on the embedded database: the
// mirror only queues its write, so the main thread's cost stays that of the
// local save. The continuations of the writes that have ended run on the
// main thread, as a frame runs them, and count as the mirror's cost.
void SaveStonesMirrored() {
  DataManager& s = Store();
  static const bool ready = [&] {
    MainThread::BindToCurrentThread();
    Application::SetContentDirectory(GAME_DATA_DIR);
    RegisterEngineTypes();  // the service settings asset
    CloudServices::SetCloudDirectory(BenchDir().string());
    s.userID = "bench-player";
    return true;
  }();
  (void)ready;
  MainThread::Drain();
  s.reference = CloudServices::RootReference();
  SaveStones();
  s.reference = DatabaseReference();
}

void SaveStonesUnmirrored() { SaveStones(); }

void BM_SaveStoneRecord500Mirrored(benchmark::State& state) { Alternate(state, SaveStonesMirrored, SaveStonesUnmirrored); }
void BM_SaveStoneRecord500Unmirrored(benchmark::State& state) {
  Alternate(state, SaveStonesUnmirrored, SaveStonesMirrored);
}

void BM_SaveStoneRecord500(benchmark::State& state) { Alternate(state, SaveStones, UpsertStones); }
void BM_PlainUpsertStoneRecord500(benchmark::State& state) { Alternate(state, UpsertStones, SaveStones); }
void BM_SaveLoadSceneRecord(benchmark::State& state) { Alternate(state, SaveLoadScene, UpsertLoadScene); }
void BM_PlainUpsertLoadSceneRecord(benchmark::State& state) { Alternate(state, UpsertLoadScene, SaveLoadScene); }

void BM_LoadAllRecords(benchmark::State& state) {
  DataManager& s = Store();
  for (auto _ : state) s.LoadAllData();
}

void BM_PlainRead17(benchmark::State& state) {
  DataManager& s = Store();
  PlainTable table;
  std::vector<std::string> keys;
  for (TypeResourcesKey k : {TypeResourcesKey::Key_UserID, TypeResourcesKey::Key_UserInfor, TypeResourcesKey::Key_Slot,
                             TypeResourcesKey::Key_Setting, TypeResourcesKey::Key_Resources, TypeResourcesKey::Key_Item,
                             TypeResourcesKey::Key_PositionPlayer, TypeResourcesKey::Key_BossData,
                             TypeResourcesKey::Key_Gift, TypeResourcesKey::Key_StoneData, TypeResourcesKey::Key_TelePost,
                             TypeResourcesKey::Key_TimePlayGame, TypeResourcesKey::Key_LoadScene,
                             TypeResourcesKey::Key_Duty, TypeResourcesKey::Key_DutyScene,
                             TypeResourcesKey::Key_Controller, TypeResourcesKey::Key_TimeFinishGame}) {
    keys.push_back(s.KeyFor(k));
    table.Upsert(keys.back(), Preferences::GetString(keys.back()));
  }
  for (auto _ : state) {
    std::size_t n = 0;
    for (const std::string& k : keys) n += table.Read(k);
    benchmark::DoNotOptimize(n);
  }
}

BENCHMARK(BM_SaveStoneRecord500)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainUpsertStoneRecord500)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveLoadSceneRecord)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainUpsertLoadSceneRecord)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveStoneRecord500Mirrored)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveStoneRecord500Unmirrored)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAllRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainRead17)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const int status = bench::RunWithRatios(argc, argv,
                              {{"BM_SaveStoneRecord500/manual_time", "BM_PlainUpsertStoneRecord500/manual_time", 1.5},
                               {"BM_SaveLoadSceneRecord/manual_time", "BM_PlainUpsertLoadSceneRecord/manual_time", 1.5},
                               {"BM_SaveStoneRecord500Mirrored/manual_time",
                                "BM_SaveStoneRecord500Unmirrored/manual_time", 1.2},
                               {"BM_LoadAllRecords", "BM_PlainRead17", std::numeric_limits<double>::infinity()}});
  CloudServices::Shutdown();  // the queued mirror writes land before exit
  return status;
}
