#include "engine/store/Preferences.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PreferencesTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/preferences_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    Preferences::Open(dir_.string());
  }
  void TearDown() override {
    Preferences::Close();
    fs::remove_all(dir_);
  }
  void Reopen() {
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
    Preferences::Close();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Preferences::Open(dir_.string());
      body();
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  fs::path dir_;
};

TEST_F(PreferencesTest, AbsentKeyReadsEmpty) {
  EXPECT_EQ(Preferences::GetString("nothing"), "");
  EXPECT_FALSE(Preferences::HasKey("nothing"));
  Preferences::SetString("empty", "");
  EXPECT_TRUE(Preferences::HasKey("empty"));
  EXPECT_EQ(Preferences::GetString("empty"), "");
}

TEST_F(PreferencesTest, ValuesSurviveSaveAndReopen) {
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
    if (Preferences::GetString("fresh") != "y" || Preferences::HasKey("kept")) _exit(3);
  });
  Preferences::Open(dir_.string());
  EXPECT_EQ(Preferences::GetString("kept"), "old");
  EXPECT_FALSE(Preferences::HasKey("fresh"));
}

TEST_F(PreferencesTest, CloseAndANormalExitWriteWhatIsPending) {
  Preferences::SetString("late", "value");
  Preferences::DeleteKey("never");
  Reopen();
  EXPECT_EQ(Preferences::GetString("late"), "value");
  InChild([] {
    Preferences::SetString("at exit", "kept");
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
  EXPECT_EQ(fs::file_size(DamagedCopies()[0]), 8192u);
  EXPECT_FALSE(Preferences::HasKey("anything"));
  Preferences::SetString("after", "ok");
  ASSERT_TRUE(Preferences::Save());
  Reopen();
  EXPECT_EQ(Preferences::GetString("after"), "ok");
}

TEST_F(PreferencesTest, CorruptPagesAreMovedAside) {
  for (int i = 0; i < 200; ++i) Preferences::SetString("key" + std::to_string(i), std::string(1000, 'v'));
  ASSERT_TRUE(Preferences::Save());
  Preferences::Close();
  ASSERT_GT(fs::file_size(File()), 3u * 4096u);
  {
    std::fstream f(File(), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4096);
    f << std::string(8192, '\xee');
  }
  LogCapture log;
  Preferences::Open(dir_.string());
  EXPECT_TRUE(log.Contains("is damaged"));
  EXPECT_EQ(DamagedCopies().size(), 1u);
  EXPECT_FALSE(Preferences::HasKey("key0"));
}

TEST_F(PreferencesTest, TwoDamagedOpensKeepBothCopies) {
  for (int round = 0; round < 2; ++round) {
    Preferences::Close();
    WriteFile("not a database, round " + std::to_string(round) + std::string(200, '!'));
    Preferences::Open(dir_.string());
  }
  EXPECT_EQ(DamagedCopies().size(), 2u);
}

TEST_F(PreferencesTest, UnwritableDirectoryKeepsValuesInMemory) {
  Preferences::Close();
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
  EXPECT_EQ(Preferences::GetString("where"), "a");
  EXPECT_EQ(Preferences::Path(), (a / Preferences::kFileName).string());
  Application::SetSaveDirectory(b.string());
  EXPECT_EQ(Preferences::GetString("where"), "b");
  Preferences::Close();
  Application::SetSaveDirectory(before);
}

// A writer saving in a tight loop is killed at random moments. Every Save
// writes all keys of one generation; each value carries its generation and
// key and a body derived from both, so a torn value or a commit split across
// two generations shows.
std::string GenerationValue(long generation, int key) {
  std::size_t size = 50 + static_cast<std::size_t>((generation * 131 + key * 17) % 3000);
  return std::to_string(generation) + ":" + std::to_string(key) + ":" +
         std::string(size, static_cast<char>('a' + (generation + key) % 26));
}

long ParseGeneration(const std::string& value, int key) {
  long generation = std::stol(value.substr(0, value.find(':')));
  return GenerationValue(generation, key) == value ? generation : -1;
}

TEST_F(PreferencesTest, KilledWriterLeavesOneWholeGeneration) {
  constexpr int kKeys = 6;
  constexpr int kKills = 20;
  std::random_device device;
  unsigned seed = device();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicros(0, 20000);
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
      for (bool first = true;; first = false, ++generation) {
        for (int k = 0; k < kKeys; ++k) Preferences::SetString("key" + std::to_string(k), GenerationValue(generation, k));
        if (!Preferences::Save()) _exit(2);
        if (first && write(ready[1], "r", 1) != 1) _exit(3);
      }
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the writer never committed";
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended on its own";

    LogCapture log;
    Preferences::Open(dir_.string());
    ASSERT_EQ(log.Count(LogLevel::Error), 0) << "after kill " << round;
    long generation = ParseGeneration(Preferences::GetString("key0"), 0);
    ASSERT_GT(generation, last) << "after kill " << round;
    for (int k = 1; k < kKeys; ++k) {
      ASSERT_EQ(ParseGeneration(Preferences::GetString("key" + std::to_string(k)), k), generation)
          << "key " << k << " after kill " << round;
    }
    last = generation;
  }
}

}  // namespace
}  // namespace engine
