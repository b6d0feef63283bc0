// The embedded database's file: shared by processes, statements bound.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/cloud/CloudFile.h"
#include "tests/engine/cloud/CloudTest.h"

namespace engine::test {
namespace {

class Embedded : public CloudTest {
 protected:
  std::string Dir() const { return saveDir + "/cloud"; }
  // Opens its own connection and keeps the first column of the last row. An error or an empty
  // result leaves the string empty, so the caller's comparison fails.
  std::string Pragma(const char* sql) const {
    sqlite3* db = nullptr;
    sqlite3_open((Dir() + "/cloud.db").c_str(), &db);
    std::string out;
    sqlite3_exec(
        db, sql,
        [](void* o, int, char** v, char**) {
          *static_cast<std::string*>(o) = v[0] ? v[0] : "";
          return 0;
        },
        &out, nullptr);
    sqlite3_close(db);
    return out;
  }
};

TEST_F(Embedded, TheTreeLastsInCloudDbInWalMode) {
  {
    auto db = Make(Backend::Embedded);
    ASSERT_TRUE(Await(db->RootReference().Child("UserID: abc/Key_Slot").SetRawJsonValueAsync("2")).IsCompletedSuccessfully());
  }
  // WAL mode is stored in the file itself, so a fresh connection reports it too.
  EXPECT_EQ(Pragma("PRAGMA journal_mode"), "wal");
  auto again = Make(Backend::Embedded);
  EXPECT_EQ(Await(again->RootReference().Child("UserID: abc").GetValueAsync()).Result().GetRawJsonValue(),
            R"({"Key_Slot":2})");
}

TEST_F(Embedded, PathsAndValuesAreBoundNeverSpliced) {
  auto db = Make(Backend::Embedded);
  // Spliced into SQL, the quote would end the literal and the OR would match every row. The
  // sibling "other" shows whether a removal reached too far.
  const std::string key = "x' OR '1'='1\"; DROP TABLE leaves; --";
  DatabaseReference at = db->RootReference().Child(key);
  ASSERT_TRUE(Await(db->RootReference().Child("other").SetRawJsonValueAsync("1")).IsCompletedSuccessfully());
  ASSERT_TRUE(Await(at.SetRawJsonValueAsync(R"({"v":"'); DELETE FROM leaves; --"})")).IsCompletedSuccessfully());
  EXPECT_EQ(Await(at.GetValueAsync()).Result().GetRawJsonValue(), R"({"v":"'); DELETE FROM leaves; --"})");
  ASSERT_TRUE(Await(at.RemoveValueAsync()).IsCompletedSuccessfully());
  EXPECT_EQ(Await(db->RootReference().GetValueAsync()).Result().GetRawJsonValue(), R"({"other":1})");
}

// Two processes write into one file at once; every write lands, each whole.
TEST_F(Embedded, TwoProcessesWriteOneFileAtOnce) {
  constexpr int kWrites = 40;
  { cloud::CloudFile setUp(Dir(), 5000); }
  std::vector<pid_t> children;
  for (int p = 0; p < 2; ++p) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child uses the file directly, as EmbeddedDatabase does on its thread.
      int failed = 0;
      try {
        cloud::CloudFile file(Dir(), 10000);
        cloud::SqlLeafStore store(file);
        for (int i = 0; i < kWrites; ++i) {
          DataRequest r{.op = DataOp::Set, .path = {"UserID: p" + std::to_string(p), "k" + std::to_string(i)},
                        .json = R"({"a":)" + std::to_string(i) + R"(,"b":[1,2]})", .query = {}};
          file.Write([&] { cloud::Execute(store, r); });
        }
      } catch (...) {
        failed = 1;
      }
      // _exit skips the exit handlers copied from the parent and keeps the child from going on to
      // fork and assert as a second copy of the test.
      _exit(failed);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    // WEXITSTATUS means something only after a normal exit, so a child killed by a signal fails
    // here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto db = Make(Backend::Embedded);
  for (int p = 0; p < 2; ++p) {
    auto node = Await(db->RootReference().Child("UserID: p" + std::to_string(p)).GetValueAsync());
    ASSERT_TRUE(node.IsCompletedSuccessfully()) << node.Error();
    EXPECT_EQ(node.Result().ChildrenCount(), static_cast<std::size_t>(kWrites));
    EXPECT_EQ(node.Result().Child("k39").GetRawJsonValue(), R"({"a":39,"b":[1,2]})");
  }
}

}  // namespace
}  // namespace engine::test
