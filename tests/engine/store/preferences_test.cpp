/*
 * Checks that the key-value store keeps saved values through reopening, damage, locks, disk faults
 * and killed processes, and that no stored value leaks into the log. The fixtures give each test a
 * temporary folder and open the store there; the store is global, so helpers close and reopen it
 * rather than making a second one. Tests that need a process to die fork a child, which reports
 * through its exit status, and the parent then opens the same folder to see what reached the disk.
 * Tests of outages set a lock or fault, expect Save to fail, lift it, and expect the pending
 * changes to be written.
 */
#include "engine/store/Preferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "tests/support/FaultVfs.h"
#include "tests/support/StoreHolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PreferencesTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/preferences_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    Preferences::Open(dir_.string());
  }
  void TearDown() override {
    // The store is closed before its folder goes, so no connection or pending write is left for a
    // removed file.
    Preferences::Close();
    fs::remove_all(dir_);
  }
  void Reopen() {
    // Close itself writes pending changes. A test that wants to prove Save did the work must
    // therefore assert Save's result before calling this.
    Preferences::Close();
    Preferences::Open(dir_.string());
  }
  fs::path File() const { return dir_ / Preferences::kFileName; }
  void WriteFile(const std::string& bytes) const {
    std::ofstream(File(), std::ios::binary) << bytes;
  }
  std::vector<fs::path> DamagedCopies() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir_)) {
      std::string name = e.path().filename().string();
      // SQLite's side files can be moved along with the database, so names with -wal or -shm are
      // skipped and each damaged store counts once.
      if (name.rfind(std::string(Preferences::kFileName) + ".damaged-", 0) == 0 &&
          name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) {
        out.push_back(e.path());
      }
    }
    return out;
  }

  // Runs `body` on this store in a child process that then ends without
  // saving or closing, as a killed game would (unless `body` exits itself).
  template <typename F>
  void InChild(F body) {
    // A SQLite connection must not be carried across fork, so the store is closed first and the
    // child opens its own. It stays closed in the parent: the caller has to open it again before
    // looking at the result.
    Preferences::Close();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Preferences::Open(dir_.string());
      body();
      // _exit skips exit handlers and static destructors, so nothing gets a chance to write the
      // pending changes. A body reports a failed check by calling _exit with a nonzero code.
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  // As InChild, without opening the store first, and as the user `uid` when
  // the tests run as root.
  template <typename F>
  void InChildAs(uid_t uid, F body) {
    Preferences::Close();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The group is changed first, because after setuid the process no longer has the right to
      // change it. Code 20 keeps this failure apart from the codes the bodies use.
      if (getuid() == 0 && (setgid(uid) != 0 || setuid(uid) != 0)) _exit(20);
      body();
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the child did not end normally";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child failed its check " << WEXITSTATUS(status);
  }

  fs::path dir_;
};

TEST_F(PreferencesTest, AbsentKeyReadsEmpty) {
  EXPECT_EQ(Preferences::GetString("nothing"), "");
  EXPECT_FALSE(Preferences::HasKey("nothing"));
  Preferences::SetString("empty", "");
  // GetString gives an empty string both for an absent key and for a stored empty value; only
  // HasKey tells them apart.
  EXPECT_TRUE(Preferences::HasKey("empty"));
  EXPECT_EQ(Preferences::GetString("empty"), "");
}

TEST_F(PreferencesTest, ValuesSurviveSaveAndReopen) {
  // The length is given because the text holds a zero byte, which would otherwise end it after
  // "a". The byte 0xff is never valid UTF-8, so the value must be stored as raw bytes.
  const std::string binaryish("a\0b\xff\xc3\xa9", 6);
  Preferences::SetString("Key_Slot", "1");
  Preferences::SetString("odd", binaryish);
  Preferences::SetString("Key_Slot", "2");
  ASSERT_TRUE(Preferences::Save());
  Reopen();
  EXPECT_EQ(Preferences::GetString("Key_Slot"), "2");
  EXPECT_EQ(Preferences::GetString("odd"), binaryish);
}

TEST_F(PreferencesTest, DeletesReachTheDisk) {
  Preferences::SetString("a", "1");
  Preferences::SetString("b", "2");
  ASSERT_TRUE(Preferences::Save());
  // The key is already on disk here, so the delete must be remembered as a change of its own for
  // the next Save, not just dropped from memory.
  Preferences::DeleteKey("a");
  EXPECT_FALSE(Preferences::HasKey("a"));
  ASSERT_TRUE(Preferences::Save());
  Reopen();
  EXPECT_FALSE(Preferences::HasKey("a"));
  EXPECT_EQ(Preferences::GetString("b"), "2");

  Preferences::DeleteAll();
  Preferences::SetString("c", "3");  // set after the wipe, so it stays
  EXPECT_FALSE(Preferences::HasKey("b"));
  ASSERT_TRUE(Preferences::Save());
  Reopen();
  EXPECT_FALSE(Preferences::HasKey("b"));
  EXPECT_EQ(Preferences::GetString("c"), "3");
}

TEST_F(PreferencesTest, UnsavedChangesAreSeenAtOnceButLostOnAKill) {
  Preferences::SetString("kept", "old");
  ASSERT_TRUE(Preferences::Save());
  InChild([] {
    Preferences::SetString("kept", "new");
    Preferences::SetString("fresh", "x");
    Preferences::DeleteAll();
    Preferences::SetString("fresh", "y");
    // The child sees its own unsaved changes in the order they were made: the wipe removes both
    // keys, then "fresh" comes back as "y".
    if (Preferences::GetString("fresh") != "y" || Preferences::HasKey("kept")) _exit(3);
  });
  Preferences::Open(dir_.string());
  EXPECT_EQ(Preferences::GetString("kept"), "old");
  EXPECT_FALSE(Preferences::HasKey("fresh"));
}

TEST_F(PreferencesTest, CloseAndANormalExitWriteWhatIsPending) {
  Preferences::SetString("late", "value");
  // Deleting a key that was never stored must not spoil the write of the other pending change.
  Preferences::DeleteKey("never");
  Reopen();
  EXPECT_EQ(Preferences::GetString("late"), "value");
  InChild([] {
    Preferences::SetString("at exit", "kept");
    // Unlike _exit, std::exit runs exit handlers and static destructors, so the pending change can
    // still be written.
    std::exit(0);  // as the game quits: no Save, no Close
  });
  Preferences::Open(dir_.string());
  EXPECT_EQ(Preferences::GetString("at exit"), "kept");
}

TEST_F(PreferencesTest, ForeignFileIsMovedAsideAndTheStoreStartsEmpty) {
  Preferences::Close();
  WriteFile(std::string(8192, 'x'));
  LogCapture log;
  Preferences::Open(dir_.string());
  EXPECT_TRUE(log.Contains("is damaged"));
  ASSERT_EQ(DamagedCopies().size(), 1u);
  // The full size shows that the foreign file was moved whole, not cut short or rebuilt.
  EXPECT_EQ(fs::file_size(DamagedCopies()[0]), 8192u);
  EXPECT_FALSE(Preferences::HasKey("anything"));
  Preferences::SetString("after", "ok");
  ASSERT_TRUE(Preferences::Save());
  Reopen();
  EXPECT_EQ(Preferences::GetString("after"), "ok");
}

std::string FileBytes(const fs::path& path) {
  // A file that cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// Runs one statement on the file through a connection of its own.
std::vector<std::string> Query(const fs::path& file, const std::string& sql) {
  std::vector<std::string> out;
  sqlite3* db = nullptr;
  // The connection is read-only, so looking at the file cannot change the bytes a test compares
  // later. Only the first column of each row is returned, as text.
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
  while (sqlite3_step(s) == SQLITE_ROW) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  sqlite3_finalize(s);
  sqlite3_close(db);
  return out;
}

// Every stored value carries this, so a log line that shows one is caught.
constexpr const char* kSecret = "tok-SECRET-123";

// With over 900 bytes a value, at most four rows fit a page of 4096 bytes, so 200 keys spread over
// many leaf pages and losing one page costs only a few.
std::string SecretValue(int i) { return kSecret + std::to_string(i) + std::string(900, 'v'); }

// The key names a damage line gives as lost.
std::set<std::string> LostKeys(const LogCapture& log) {
  std::set<std::string> keys;
  for (const LogLine& line : log.Lines()) {
    const std::size_t at = line.text.find("lost keys: ");
    if (at == std::string::npos) continue;
    // 11 is the length of "lost keys: ". The list runs to the next semicolon, or to the end of the
    // line if there is none.
    std::string list = line.text.substr(at + 11);
    list = list.substr(0, list.find(';'));
    for (std::size_t start = 0; start < list.size();) {
      // The last name has no separator after it, so min turns npos into the list's end. For "key7,
      // key8" the first pass takes 0 to 4 and the next starts at 6. Keys that contain ", " would
      // be split wrongly.
      std::size_t end = std::min(list.find(", ", start), list.size());
      keys.insert(list.substr(start, end - start));
      start = end + 2;
    }
  }
  return keys;
}

void ExpectNoValueLogged(const LogCapture& log) {
  for (const LogLine& line : log.Lines()) EXPECT_EQ(line.text.find(kSecret), std::string::npos) << line.text;
}

TEST_F(PreferencesTest, OneOverwrittenLeafPageLosesOnlyItsRowsAndNamesTheirKeys) {
  constexpr int kKeys = 200;
  for (int i = 0; i < kKeys; ++i) Preferences::SetString("key" + std::to_string(i), SecretValue(i));
  ASSERT_TRUE(Preferences::Save());
  Preferences::Close();
  // A leaf page of the table in the middle of the key order, so neither end
  // of a scan reaches past it.
  const auto leaves = Query(File(), "SELECT pageno FROM dbstat WHERE name = 'prefs' AND pagetype = 'leaf'");
  // More than four leaves guarantee that the middle one is neither the first nor the last.
  ASSERT_GT(leaves.size(), 4u);
  const std::string page = leaves[leaves.size() / 2];
  // On a table leaf each cell is one row, so ncell is the exact number of keys that should be
  // lost.
  const int rowsOnPage = std::stoi(Query(File(), "SELECT ncell FROM dbstat WHERE pageno = " + page).at(0));
  {
    // The inner block closes the stream, which flushes it, before the file is read back below.
    std::fstream f(File(), std::ios::in | std::ios::out | std::ios::binary);
    // SQLite counts pages from 1, so page 3 starts at byte 8192. The offset relies on the store
    // using pages of 4096 bytes.
    f.seekp((std::stol(page) - 1) * 4096);
    f << std::string(4096, '\xee');
  }
  // Taken before Open, which moves this file aside, so that the copy can be compared byte for
  // byte.
  const std::string damaged = FileBytes(File());

  LogCapture log;
  Preferences::Open(dir_.string());
  std::vector<std::string> missing;
  for (int i = 0; i < kKeys; ++i) {
    const std::string key = "key" + std::to_string(i);
    if (!Preferences::HasKey(key)) {
      missing.push_back(key);
    } else {
      EXPECT_EQ(Preferences::GetString(key), SecretValue(i)) << key;
    }
  }
  EXPECT_EQ(static_cast<int>(missing.size()), rowsOnPage);
  ASSERT_EQ(log.Count("is damaged"), 1);
  // The log must name exactly the keys found missing: a key left out, or one named although it
  // survived, fails. Sets are compared, so the order in the line is free.
  EXPECT_EQ(LostKeys(log), std::set<std::string>(missing.begin(), missing.end()));
  EXPECT_FALSE(log.Contains("keys unknown"));
  ExpectNoValueLogged(log);
  ASSERT_EQ(DamagedCopies().size(), 1u);
  EXPECT_EQ(FileBytes(DamagedCopies()[0]), damaged);  // kept as found

  // The fresh file holds every row that could be read.
  log.Clear();
  // The log was cleared first, so an error counted here could come only from opening the rebuilt
  // file.
  Reopen();
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(Preferences::GetString("key" + std::to_string(kKeys - 1)), SecretValue(kKeys - 1));
  int kept = 0;
  for (int i = 0; i < kKeys; ++i) kept += Preferences::HasKey("key" + std::to_string(i)) ? 1 : 0;
  EXPECT_EQ(kept, kKeys - rowsOnPage);
}

TEST_F(PreferencesTest, TwoDamagedOpensKeepBothCopies) {
  for (int round = 0; round < 2; ++round) {
    // From the second round on, Close leaves a good store in place, which WriteFile then replaces
    // with garbage. The second damaged copy must not take the name of the first.
    Preferences::Close();
    WriteFile("not a database, round " + std::to_string(round) + std::string(200, '!'));
    Preferences::Open(dir_.string());
  }
  EXPECT_EQ(DamagedCopies().size(), 2u);
}

TEST_F(PreferencesTest, UnwritableDirectoryKeepsValuesInMemory) {
  Preferences::Close();
  // A regular file in the folder's place makes the open fail even for root, whom permission bits
  // would not stop.
  fs::path blocked = dir_ / "blocked";
  std::ofstream(blocked) << "a file where a directory should be";
  LogCapture log;
  Preferences::Open(blocked.string());
  Preferences::SetString("k", "v");
  EXPECT_EQ(Preferences::GetString("k"), "v");
  EXPECT_FALSE(Preferences::Save());
  EXPECT_GE(log.Count(LogLevel::Error), 1);
}

TEST_F(PreferencesTest, WithoutOpenTheStoreFollowsTheSaveDirectory) {
  // With no Open call, the store uses the application's save directory, so the one opened by SetUp
  // has to be closed first.
  Preferences::Close();
  const std::string before = Application::SaveDirectory();
  const fs::path a = dir_ / "a";
  const fs::path b = dir_ / "b";
  Application::SetSaveDirectory(a.string());
  Preferences::SetString("where", "a");
  Application::SetSaveDirectory(b.string());
  EXPECT_FALSE(Preferences::HasKey("where"));  // switching wrote a's change
  Preferences::SetString("where", "b");
  Application::SetSaveDirectory(a.string());
  // No Save was called for this value, so reading it back shows that leaving the directory wrote
  // it.
  EXPECT_EQ(Preferences::GetString("where"), "a");
  EXPECT_EQ(Preferences::Path(), (a / Preferences::kFileName).string());
  Application::SetSaveDirectory(b.string());
  EXPECT_EQ(Preferences::GetString("where"), "b");
  Preferences::Close();
  // The save directory is shared by the whole process and is put back so that later tests find it
  // unchanged.
  Application::SetSaveDirectory(before);
}

using Holder = test::StoreHolder;

// A store holding a player's save, closed.
class SavedStoreTest : public PreferencesTest {
 protected:
  void SetUp() override {
    PreferencesTest::SetUp();
    Preferences::SetString("gold", std::string(kSecret) + "-500");
    Preferences::SetString("played", std::string(kSecret) + "-3600");
    ASSERT_TRUE(Preferences::Save());
    // Closing before reading means saved_ holds the file at rest, with no connection still working
    // on it.
    Preferences::Close();
    saved_ = FileBytes(File());
  }
  // The save is on disk as it was, and nothing was moved aside.
  void ExpectSaveKept() {
    // Comparing bytes is stricter than comparing values: it also catches a rewrite that leaves the
    // same contents.
    EXPECT_EQ(FileBytes(File()), saved_);
    EXPECT_TRUE(DamagedCopies().empty());
  }
  std::string saved_;
};

TEST_F(SavedStoreTest, HeldAtOpenRunsFromMemoryAndNeverOverwritesWhatItCouldNotRead) {
  // The lock is taken before Open, so the store starts without knowing what the file holds. That
  // differs from a lock taken after the values were read, where a new value may replace the old
  // one.
  Holder other(File(), Holder::Hold::Exclusive);
  LogCapture log;
  Preferences::Open(dir_.string());
  EXPECT_FALSE(Preferences::HasKey("gold"));  // nothing could be read
  // As the game writes its defaults for keys it finds absent, and plays on.
  Preferences::SetString("gold", "0");
  Preferences::SetString("fresh", "1");
  EXPECT_FALSE(Preferences::Save());
  // The second failure checks that a lasting outage is logged once and not at each Save.
  EXPECT_FALSE(Preferences::Save());
  EXPECT_EQ(log.Count("cannot save"), 1);
  EXPECT_TRUE(log.Contains("another program holds it"));
  EXPECT_EQ(Preferences::GetString("gold"), "0");
  ExpectSaveKept();

  // Released: the next save writes, but keeps the values it never read.
  other.Release();
  // "gold" was set to "0" without its stored value ever being seen, so the stored one wins.
  // "fresh" has no stored value to conflict with and is written.
  EXPECT_TRUE(Preferences::Save());
  EXPECT_TRUE(log.Contains("saving to"));
  EXPECT_TRUE(log.Contains("keeping the stored values of gold, played"));
  // The wipe must not reach "gold" and "played", whose stored values this session never read, even
  // though the file is now free.
  Preferences::DeleteAll();
  Preferences::SetString("later", "2");
  EXPECT_TRUE(Preferences::Save());
  ExpectNoValueLogged(log);
  Reopen();
  EXPECT_EQ(Preferences::GetString("gold"), std::string(kSecret) + "-500");
  EXPECT_EQ(Preferences::GetString("played"), std::string(kSecret) + "-3600");
  EXPECT_FALSE(Preferences::HasKey("fresh"));  // wiped with the rest of what this session wrote
  EXPECT_EQ(Preferences::GetString("later"), "2");
}

TEST_F(SavedStoreTest, HeldForTheWholeRunLeavesTheFileAsItWas) {
  Holder other(File(), Holder::Hold::Exclusive);
  LogCapture log;
  Preferences::Open(dir_.string());
  Preferences::SetString("gold", "0");
  // Close tries to write the pending "gold" and fails on the lock. This is the only attempt, and
  // so the source of the one "cannot save" line.
  Preferences::Close();
  other.Release();
  EXPECT_EQ(log.Count("cannot save"), 1);
  ExpectSaveKept();
  Preferences::Open(dir_.string());
  EXPECT_EQ(Preferences::GetString("gold"), std::string(kSecret) + "-500");
}

TEST_F(SavedStoreTest, HeldDuringASaveKeepsTheChangePendingUntilTheFileIsFree) {
  LogCapture log;
  Preferences::Open(dir_.string());
  // The lock comes after Open, so the store has read "gold" and its new value may replace the
  // stored one once the file is free.
  Holder other(File(), Holder::Hold::Writing);
  Preferences::SetString("gold", "750");
  EXPECT_FALSE(Preferences::Save());
  EXPECT_FALSE(Preferences::Save());
  EXPECT_EQ(log.Count("cannot save"), 1);
  EXPECT_EQ(Preferences::GetString("gold"), "750");
  other.Release();
  EXPECT_TRUE(Preferences::Save());
  EXPECT_EQ(log.Count("saving to"), 1);
  Reopen();
  EXPECT_EQ(Preferences::GetString("gold"), "750");
  EXPECT_EQ(Preferences::GetString("played"), std::string(kSecret) + "-3600");
  EXPECT_TRUE(DamagedCopies().empty());
}

// A fault of the disk or folder under the store, through a file system that
// fails on demand.
struct DiskFault {
  // It becomes part of the test's name, so it may hold only letters, digits and underscores, and
  // must be unique in its list.
  const char* what;
  test::FaultVfs::Fault fault;
};

// GoogleTest finds this by argument type and uses it to show the parameter; without it a failure
// would print the struct's raw bytes.
void PrintTo(const DiskFault& f, std::ostream* os) { *os << f.what; }

class StoreFaultTest : public SavedStoreTest, public testing::WithParamInterface<DiskFault> {
 protected:
  // As a member it is built before SetUp and destroyed after TearDown, so it outlives every
  // connection the store opens during the test.
  test::FaultVfs vfs_;
};

const DiskFault kOpenFaults[] = {
    {"DiskFull", test::FaultVfs::Fault::DiskFull},
    {"IoError", test::FaultVfs::Fault::IoError},
    {"ReadOnlyFolder", test::FaultVfs::Fault::ReadOnly},
};

TEST_P(StoreFaultTest, AtOpenTheFileIsReadAndKeptAndWrittenOnceItCanBe) {
  // These faults stop writing but not reading. The stored values are therefore known, and the
  // later "750" may replace "gold", unlike under an exclusive lock.
  vfs_.Set(GetParam().fault);
  LogCapture log;
  Preferences::Open(dir_.string());
  EXPECT_EQ(Preferences::GetString("gold"), std::string(kSecret) + "-500");
  EXPECT_EQ(Preferences::GetString("played"), std::string(kSecret) + "-3600");
  Preferences::SetString("gold", "750");
  EXPECT_FALSE(Preferences::Save());
  EXPECT_FALSE(Preferences::Save());
  EXPECT_EQ(log.Count("cannot save"), 1);
  // A disk that refuses writes must not be taken for a damaged file, or a good save would be moved
  // aside.
  EXPECT_EQ(log.Count("is damaged"), 0);
  ExpectSaveKept();

  vfs_.Set(test::FaultVfs::Fault::None);
  EXPECT_TRUE(Preferences::Save());
  EXPECT_EQ(log.Count("saving to"), 1);
  EXPECT_FALSE(log.Contains("keeping the stored values"));  // all of it was read
  ExpectNoValueLogged(log);
  Reopen();
  EXPECT_EQ(Preferences::GetString("gold"), "750");
  EXPECT_EQ(Preferences::GetString("played"), std::string(kSecret) + "-3600");
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreFaultTest, testing::ValuesIn(kOpenFaults),
                         [](const auto& info) { return std::string(info.param.what); });

// A suite of its own gives its tests their own fault list. In StoreFaultTest they would also run
// with the faults of kOpenFaults.
class WriteFaultTest : public StoreFaultTest {};

TEST_P(WriteFaultTest, AFailedSaveKeepsItsChangesPendingAndTheFileWhole) {
  Preferences::Open(dir_.string());
  LogCapture log;
  // The fault starts only after a normal open, so it is Save that meets it first.
  vfs_.Set(GetParam().fault);
  Preferences::SetString("gold", "750");
  Preferences::DeleteKey("played");
  EXPECT_FALSE(Preferences::Save());
  // A change made between two failed saves joins those still pending, and the last value set is
  // the one written. The delete of "played" has to survive both failures too.
  Preferences::SetString("gold", "800");
  EXPECT_FALSE(Preferences::Save());
  EXPECT_EQ(log.Count("cannot save"), 1);
  EXPECT_EQ(Preferences::GetString("gold"), "800");
  vfs_.Set(test::FaultVfs::Fault::None);
  EXPECT_TRUE(Preferences::Save());
  Reopen();
  EXPECT_EQ(Preferences::GetString("gold"), "800");
  EXPECT_FALSE(Preferences::HasKey("played"));
  EXPECT_TRUE(DamagedCopies().empty());
  ExpectNoValueLogged(log);
}

const DiskFault kWriteFaults[] = {
    {"DiskFull", test::FaultVfs::Fault::DiskFull},
    {"IoError", test::FaultVfs::Fault::IoError},
};

INSTANTIATE_TEST_SUITE_P(Faults, WriteFaultTest, testing::ValuesIn(kWriteFaults),
                         [](const auto& info) { return std::string(info.param.what); });

// A real folder the game may not write: the child runs as another user when
// the tests run as root, who may write anywhere.
TEST_F(SavedStoreTest, ARealReadOnlyFolderKeepsEveryValueAndLogsOneLine) {
  ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
  // The file needs its own mode: a read-only folder stops files being created or removed in it,
  // but not writes to a file already there.
  ASSERT_EQ(chmod(File().c_str(), 0444), 0);
  const std::string expected = std::string(kSecret) + "-500";
  InChildAs(65534, [&] {
    // The child's log and memory are not seen by the parent, so every check is made inside the
    // child and each has its own exit code.
    LogCapture log;
    Preferences::Open(dir_.string());
    if (Preferences::GetString("gold") != expected) _exit(10);
    for (int i = 0; i < 3; ++i) {
      Preferences::SetString("gold", std::to_string(i));
      if (Preferences::Save()) _exit(11);
    }
    // Close tries the pending write once more, so the single error counted next covers four failed
    // attempts.
    Preferences::Close();
    if (log.Count("cannot save") != 1 || log.Count(LogLevel::Error) != 1) _exit(12);
    for (const LogLine& line : log.Lines()) {
      if (line.text.find(kSecret) != std::string::npos) _exit(13);
    }
  });
  // Write permission on the folder is needed for TearDown to delete the file in it.
  chmod(dir_.c_str(), 0700);
  ExpectSaveKept();
}

// A writer saving in a tight loop is killed at random moments. Every Save
// writes all keys of one generation; each value carries its generation and
// key and a body derived from both, so a torn value or a commit split across
// two generations shows.
std::string GenerationValue(long generation, int key) {
  // Sizes run from 50 to 3049 bytes and change with each generation, so rows do not simply
  // overwrite their old place. Generation 1, key 2 gives 50 + (131 + 34) = 215 bytes of 'd'.
  std::size_t size = 50 + static_cast<std::size_t>((generation * 131 + key * 17) % 3000);
  return std::to_string(generation) + ":" + std::to_string(key) + ":" +
         std::string(size, static_cast<char>('a' + (generation + key) % 26));
}

long ParseGeneration(const std::string& value, int key) {
  // The generation is read from the prefix and the whole value rebuilt from it, so a single wrong
  // byte gives -1. A missing key reads as an empty string, on which stol throws, and that fails
  // the test.
  long generation = std::stol(value.substr(0, value.find(':')));
  return GenerationValue(generation, key) == value ? generation : -1;
}

TEST_F(PreferencesTest, KilledWriterLeavesOneWholeGeneration) {
  constexpr int kKeys = 6;
  constexpr int kKills = 20;
  std::random_device device;
  unsigned seed = device();
  // The seed is shown with any failure, so the same delays can be used again; where in a save the
  // kill lands still depends on timing.
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicros(0, 20000);
  // The newest generation found on disk so far. Each child goes on from it, so a store that fell
  // back to older data is noticed.
  long last = 0;
  for (int round = 0; round < kKills; ++round) {
    Preferences::Close();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(ready[0]);
      Preferences::Open(dir_.string());
      long generation = last + 1;
      // The loop has no end of its own: the child leaves it by being killed, or by _exit when a
      // step fails.
      for (bool first = true;; first = false, ++generation) {
        for (int k = 0; k < kKeys; ++k) Preferences::SetString("key" + std::to_string(k), GenerationValue(generation, k));
        if (!Preferences::Save()) _exit(2);
        // The byte is sent only after the first Save has returned, so generation last + 1 is
        // committed before the parent can kill.
        if (first && write(ready[1], "r", 1) != 1) _exit(3);
      }
    }
    // The parent must drop its own write end; otherwise read would wait forever if the child died
    // before sending the byte.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the writer never committed";
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that left through _exit would not have been interrupted while writing, so the round
    // would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended on its own";

    LogCapture log;
    Preferences::Open(dir_.string());
    ASSERT_EQ(log.Count(LogLevel::Error), 0) << "after kill " << round;
    long generation = ParseGeneration(Preferences::GetString("key0"), 0);
    // The committed first generation is already greater than last, so an equal or smaller one
    // means a lost save. A torn value gives -1 and fails here as well.
    ASSERT_GT(generation, last) << "after kill " << round;
    for (int k = 1; k < kKeys; ++k) {
      // All keys are saved together, so one key from a neighbouring generation means that a commit
      // was split.
      ASSERT_EQ(ParseGeneration(Preferences::GetString("key" + std::to_string(k)), k), generation)
          << "key " << k << " after kill " << round;
    }
    last = generation;
  }
}

}  // namespace
}  // namespace engine
