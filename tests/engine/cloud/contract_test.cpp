// Every backend keeps the same contract: the embedded file, the REST client
// against a hosted service (here the loopback server), and the memory
// stand-in the other tests rely on.
#include <sqlite3.h>

#include <vector>

#include "tests/engine/cloud/CloudTest.h"

namespace engine::test {
namespace {

// One step of a case. An empty text calls the removal itself, while "null" goes through the normal
// write, so the table can show that both remove.
struct Write {
  std::string path;
  std::string json;  // "" removes
  bool faults = false;
};

// Missing is a read that succeeds and finds nothing; Faulted is a read that was refused.
enum class Found { Value, Missing, Faulted };

struct Case {
  const char* what;
  std::vector<Write> writes;
  std::string readPath;
  Found found;
  // Stays empty for Missing and Faulted, and is compared in those cases too.
  std::string raw;  // the read's JSON text when found
};

// Paths are relative to the root. Empty containers do not exist in this store: after "null" is
// written to u/a/b, u/a is empty and goes, then u goes as well, so reading u finds nothing. A case
// with a faulting write also reads afterwards, to show that the refused write changed nothing.
const Case kCases[] = {
    {"a value comes back with its members sorted", {{"u/a", R"({"b":2,"a":1})"}}, "u/a", Found::Value, R"({"a":1,"b":2})"},
    {"a bare number stays a JSON number", {{"u/Key_Slot", "2"}}, "u/Key_Slot", Found::Value, "2"},
    {"a text stays a text", {{"u/s", R"("UserID: abc")"}}, "u/s", Found::Value, R"("UserID: abc")"},
    {"false exists", {{"u/f", "false"}}, "u/f", Found::Value, "false"},
    {"null removes, and the parents left empty go", {{"u/a/b", "1"}, {"u/a/b", "null"}}, "u", Found::Missing, ""},
    {"an empty object removes", {{"u/a", "1"}, {"u/a", "{}"}}, "u", Found::Missing, ""},
    {"an empty list removes", {{"u/a", "1"}, {"u/a", "[]"}}, "u", Found::Missing, ""},
    {"a removal prunes the parents", {{"u/a/b/c", "1"}, {"u/a/b/c", ""}}, "u", Found::Missing, ""},
    {"a removal leaves the siblings", {{"u", R"({"a":1,"b":2})"}, {"u/a", ""}}, "u", Found::Value, R"({"b":2})"},
    {"empty containers inside a value are dropped", {{"u", R"({"a":{},"b":[],"c":{"d":[]},"e":1})"}}, "u",
     Found::Value, R"({"e":1})"},
    {"a list comes back a list", {{"u", R"({"l":[3,1,2]})"}}, "u", Found::Value, R"({"l":[3,1,2]})"},
    {"a list keeps its holes", {{"u", "[1,null,3]"}}, "u", Found::Value, "[1,null,3]"},
    {"a write below a leaf makes it a container", {{"u", "5"}, {"u/a", "1"}}, "u", Found::Value, R"({"a":1})"},
    {"a write replaces the whole value", {{"u", R"({"a":1,"b":2})"}, {"u", R"({"c":3})"}}, "u", Found::Value,
     R"({"c":3})"},
    {"a child read through its parent's write", {{"u", R"({"a":{"b":[7]}})"}}, "u/a/b/0", Found::Value, "7"},
    {"nothing there is missing, not faulted", {}, "nobody/here", Found::Missing, ""},
    {"text that is not JSON faults and changes nothing", {{"u", "1"}, {"u", "{bad", true}}, "u", Found::Value, "1"},
    {"a refused key in the path faults", {{"u/a.b", "1", true}}, "u", Found::Missing, ""},
    {"a refused key in the value faults", {{"u", R"({"a/b":1})", true}}, "u", Found::Missing, ""},
    {"a read at a refused key faults", {}, "u/a#b", Found::Faulted, ""},
};

class Contract : public CloudTest, public ::testing::WithParamInterface<Backend> {};

TEST_P(Contract, EveryCaseEndsAsTheTableSays) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // A new client for each case, but the embedded file and the loopback server keep their data
    // from the case before.
    auto db = Make(GetParam());
    DatabaseReference root = db->RootReference();
    // Clears what the previous case left. It needs no waiting, because requests end in the order
    // they are issued and the writes below come later.
    root.RemoveValueAsync();
    for (const Write& w : c.writes) {
      // Each write is awaited, so its fault is known before the next one starts.
      auto t = Await(w.json.empty() ? root.Child(w.path).RemoveValueAsync() : root.Child(w.path).SetRawJsonValueAsync(w.json));
      EXPECT_EQ(t.IsFaulted(), w.faults) << w.path << " = " << w.json << ": " << t.Error();
    }
    auto read = Await(root.Child(c.readPath).GetValueAsync());
    ASSERT_TRUE(read.IsCompleted());
    EXPECT_EQ(read.IsFaulted(), c.found == Found::Faulted) << read.Error();
    // Checked for faulted reads as well: their result must be a snapshot that does not exist and
    // has no text.
    EXPECT_EQ(read.Result().Exists(), c.found == Found::Value);
    EXPECT_EQ(read.Result().GetRawJsonValue(), c.raw);
    if (c.found != Found::Faulted) {
      // A missing value still knows its place: a read of nobody/here has the key "here".
      EXPECT_EQ(read.Result().Key(), root.Child(c.readPath).Key());
    }
  }
}

// Keeps the order of the snapshot, so comparing the result checks the order of the children and
// not just which ones came back.
std::vector<std::string> Keys(const DataSnapshot& s) {
  std::vector<std::string> out;
  for (auto& c : s.Children()) out.push_back(c.Key());
  return out;
}

TEST_P(Contract, OrderedQueriesGoAscendingMissingFirstTiesByKey) {
  auto db = Make(GetParam());
  DatabaseReference root = db->RootReference();
  Await(root.SetRawJsonValueAsync(R"({
    "UserID: c": {"Key_TimeFinishGame": {"numberLeaderBoard": 5}},
    "UserID: a": {"Key_TimeFinishGame": {"numberLeaderBoard": 7}},
    "UserID: b": {"Key_TimeFinishGame": {"numberLeaderBoard": 5}},
    "UserID: d": {"Key_Slot": 1},
    "UserID: e": {"Key_TimeFinishGame": {"numberLeaderBoard": 356400}}})"));
  // The order is by a value two levels down, so the path has a slash in it.
  const std::string by = "Key_TimeFinishGame/numberLeaderBoard";
  auto all = Await(root.OrderByChild(by).GetValueAsync());
  ASSERT_TRUE(all.IsCompletedSuccessfully()) << all.Error();
  // d has no such value and comes first; b and c tie at 5 and go by key; then 7, then 356400.
  // Compared as texts, 356400 would come before 5.
  EXPECT_EQ(Keys(all.Result()), (std::vector<std::string>{"UserID: d", "UserID: b", "UserID: c", "UserID: a", "UserID: e"}));
  auto last = Await(root.OrderByChild(by).LimitToLast(3).GetValueAsync());
  ASSERT_TRUE(last.IsCompletedSuccessfully()) << last.Error();
  // The limit keeps the three highest but still lists them upwards. It cuts through the tie at 5,
  // where c stays because its key is the later one.
  EXPECT_EQ(Keys(last.Result()), (std::vector<std::string>{"UserID: c", "UserID: a", "UserID: e"}));
  // Index 1 is a. The full child comes back under its key, so the ordering value can be read from
  // it.
  EXPECT_EQ(last.Result().Children()[1].Child(by).GetRawJsonValue(), "7");
}

TEST_P(Contract, OrderedValuesRankNothingFalseTrueNumbersTextsContainers) {
  auto db = Make(GetParam());
  DatabaseReference root = db->RootReference();
  Await(root.Child("q").SetRawJsonValueAsync(
      R"({"p":{"v":"x"},"q":{"v":2},"r":{"v":true},"s":{"v":false},"m":{"w":1},"n":{"v":{"z":1}},"o":{"v":-1.5}})"));
  auto t = Await(root.Child("q").OrderByChild("v").GetValueAsync());
  ASSERT_TRUE(t.IsCompletedSuccessfully()) << t.Error();
  // In order: m has no v, then s false, r true, o -1.5, q 2, p a text and n an object. The keys
  // are dealt so that sorting by key alone would give another order.
  EXPECT_EQ(Keys(t.Result()), (std::vector<std::string>{"m", "s", "r", "o", "q", "p", "n"}));
}

TEST_P(Contract, RequestsEndInIssueOrderAndReadsSeeEarlierWrites) {
  auto db = Make(GetParam());
  DatabaseReference slot = db->RootReference().Child("UserID: abc/Key_Slot");
  std::vector<int> ended;
  // Makes a continuation that records its number. It takes any task type, since writes and reads
  // return different ones, and copies i because the call to note is over by the time it runs.
  auto note = [&](int i) { return [&ended, i](auto&&) { ended.push_back(i); }; };
  LoadSceneJson(R"({"objects":[{"id":1,"name":"Owner"}]})");
  // Continuations are tied to an object of the scene, so one must exist before any is registered.
  GameObject* owner = GameObject::Find("Owner");
  ASSERT_NE(owner, nullptr);
  // Nothing awaited: the writes are only queued when the read is issued.
  slot.SetRawJsonValueAsync("1").ContinueWith(owner, note(0));
  slot.SetRawJsonValueAsync("2").ContinueWith(owner, note(1));
  auto afterTwo = slot.GetValueAsync();
  afterTwo.ContinueWith(owner, note(2));
  slot.RemoveValueAsync().ContinueWith(owner, note(3));
  auto afterRemove = slot.GetValueAsync();
  afterRemove.ContinueWith(owner, note(4));
  // Waiting for the last request is enough: the earlier ones end before it, and the wait also
  // drains their continuations.
  Await(afterRemove);
  // This read was issued between the second write and the removal, so it must see "2" whatever has
  // happened since.
  EXPECT_EQ(Await(afterTwo).Result().GetRawJsonValue(), "2");
  EXPECT_FALSE(afterRemove.Result().Exists());
  EXPECT_TRUE(afterRemove.IsCompletedSuccessfully());
  EXPECT_EQ(ended, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_P(Contract, ContinuationsRunOnTheMainThread) {
  auto db = Make(GetParam());
  LoadSceneJson(R"({"objects":[{"id":1,"name":"Owner"}]})");
  bool ran = false, onMain = false;
  auto t = db->RootReference().Child("a").GetValueAsync();
  // The locals are captured by reference, which holds because the wait below runs the continuation
  // before the test returns.
  t.ContinueWith(GameObject::Find("Owner"), [&](const Task<DataSnapshot>&) {
    ran = true;
    onMain = MainThread::IsMainThread();
  });
  Await(t);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(onMain);
}

TEST_P(Contract, EveryRequestFailsWhileOffline) {
  auto db = Make(GetParam());
  DatabaseReference root = db->RootReference();
  // Stored while online, to be compared at the end.
  ASSERT_TRUE(Await(root.Child("u").SetRawJsonValueAsync("1")).IsCompletedSuccessfully());
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  EXPECT_TRUE(Await(root.Child("u").GetValueAsync()).IsFaulted());
  EXPECT_TRUE(Await(root.Child("u").SetRawJsonValueAsync("2")).IsFaulted());
  EXPECT_TRUE(Await(root.Child("u").RemoveValueAsync()).IsFaulted());
  EXPECT_TRUE(Await(root.OrderByChild("x").LimitToLast(1).GetValueAsync()).IsFaulted());
  Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  // Still "1": the write and the removal issued offline were dropped, not kept for when the
  // network came back.
  EXPECT_EQ(Await(root.Child("u").GetValueAsync()).Result().GetRawJsonValue(), "1");
}

TEST_P(Contract, AReferenceNamingNoDatabaseFaults) {
  // Refers to no database. A child can still be taken from it, and its requests come back as
  // faulted tasks rather than failing at the call.
  DatabaseReference none;
  EXPECT_FALSE(none);
  EXPECT_TRUE(Await(none.Child("a").GetValueAsync()).IsFaulted());
  EXPECT_TRUE(Await(none.Child("a").SetRawJsonValueAsync("1")).IsFaulted());
  EXPECT_TRUE(Await(none.Child("a").RemoveValueAsync()).IsFaulted());
}

INSTANTIATE_TEST_SUITE_P(Backends, Contract, ::testing::Values(Backend::Embedded, Backend::Rest, Backend::Memory),
                         [](const auto& info) { return std::string(Name(info.param)); });

// A request that cannot be served in time ends faulted within its time-out,
// and the next one is served again.
class TimeOut : public CloudTest {};

TEST_F(TimeOut, AnEmbeddedWriteBlockedByAnotherProcessEndsFaulted) {
  // The short time-out keeps the blocked write below from waiting for the usual five seconds.
  auto db = Make(Backend::Embedded, kShortTimeoutMs);
  DatabaseReference root = db->RootReference();
  ASSERT_TRUE(Await(root.Child("u").SetRawJsonValueAsync("1")).IsCompletedSuccessfully());
  // A second connection to the same file plays the other process.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((saveDir + "/cloud/cloud.db").c_str(), &other), SQLITE_OK);
  // Takes the write lock at once, without writing anything, so the database's own write has to
  // wait until its time-out.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  auto blocked = Await(root.Child("u").SetRawJsonValueAsync("2"));
  EXPECT_TRUE(blocked.IsFaulted());
  EXPECT_NE(blocked.Error().find("locked"), std::string::npos) << blocked.Error();
  // Gives the lock back and leaves the file as it was.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The value from before shows that the blocked write left no trace; the next write then succeeds
  // on the same connection object.
  EXPECT_EQ(Await(root.Child("u").GetValueAsync()).Result().GetRawJsonValue(), "1");
  EXPECT_TRUE(Await(root.Child("u").SetRawJsonValueAsync("3")).IsCompletedSuccessfully());
}

TEST_F(TimeOut, ARestRequestWithoutAnAnswerEndsFaulted) {
  auto db = Make(Backend::Rest, kShortTimeoutMs);
  DatabaseReference root = db->RootReference();
  // Set only after Make, which signs in through this same server and would otherwise be held up as
  // well.
  server->SetFault(LoopbackServer::Fault::Hold);
  auto held = Await(root.Child("u").GetValueAsync());  // the server answers only after Release
  EXPECT_TRUE(held.IsFaulted());
  EXPECT_NE(held.Error().find("timed out"), std::string::npos) << held.Error();
  // Must come before the next request, which would be held like the first.
  server->Release();
  EXPECT_TRUE(Await(root.Child("u").SetRawJsonValueAsync("3")).IsCompletedSuccessfully());
}

}  // namespace
}  // namespace engine::test
