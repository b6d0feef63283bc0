// The memory database answers as a test scripts it, and keeps the order.
#include "tests/engine/cloud/CloudTest.h"

namespace engine::test {
namespace {

// Scripts the in-memory database and checks how each kind of answer ends a task. An answer is
// picked by the request's number, counted from 0, and requests are handled in order, so one held
// back holds up those behind it. Step is used where a task must still be open, Await where it must
// end.
class Memory : public CloudTest {
 protected:
  std::shared_ptr<MemoryDatabase> db = MemoryDatabase::Make();
  DatabaseReference Node(const std::string& key) const { return db->RootReference().Child("UserID: abc/" + key); }
};

TEST_F(Memory, ScriptedAnswersEndMissingOrFaultedAndRecordEveryRequest) {
  db->Plant("UserID: abc", R"({"a":1,"b":2,"c":3})");
  // Request 0 reads a and gets its planted 1. Request 1 reads b and succeeds with a snapshot that
  // does not exist, although 2 is planted. Request 2 faults and is recorded all the same.
  db->AnswerAt(1, MemoryAnswer::Missing);
  db->AnswerAt(2, MemoryAnswer::Fail);
  auto a = Await(Node("a").GetValueAsync());
  auto b = Await(Node("b").GetValueAsync());
  auto c = Await(Node("c").GetValueAsync());
  EXPECT_EQ(a.Result().GetRawJsonValue(), "1");
  EXPECT_TRUE(b.IsCompletedSuccessfully());
  EXPECT_FALSE(b.Result().Exists());
  EXPECT_TRUE(c.IsFaulted());
  ASSERT_EQ(db->Reads().size(), 3u);
  EXPECT_EQ(db->Reads()[2].path, "UserID: abc/c");
  // A failed write changes nothing; a write answered missing ends done and changes nothing.
  db->AnswerAll(MemoryAnswer::Fail);
  EXPECT_TRUE(Await(Node("a").SetRawJsonValueAsync("9")).IsFaulted());
  db->AnswerAll(MemoryAnswer::Missing);
  EXPECT_TRUE(Await(Node("a").SetRawJsonValueAsync("9")).IsCompletedSuccessfully());
  EXPECT_EQ(db->ValueAt("UserID: abc/a"), "1");
  EXPECT_EQ(db->Writes().size(), 2u);
  EXPECT_EQ(db->Writes()[1].json, "9");
}

TEST_F(Memory, ALateAnswerHoldsTheRequestsAfterItUntilReleased) {
  db->AnswerAt(0, MemoryAnswer::Late);
  auto write = Node("Key_Slot").SetRawJsonValueAsync("2");
  auto read = Node("Key_Slot").GetValueAsync();
  Step(3);
  EXPECT_FALSE(write.IsCompleted());
  EXPECT_FALSE(read.IsCompleted());  // queued behind the held write
  db->Release();
  EXPECT_EQ(Await(read).Result().GetRawJsonValue(), "2");
  EXPECT_TRUE(write.IsCompletedSuccessfully());
}

TEST_F(Memory, ANeverAnsweredRequestNeverEndsNorDoTheOnesAfterIt) {
  db->AnswerAt(0, MemoryAnswer::Never);
  auto read = Node("a").GetValueAsync();
  auto next = Node("b").GetValueAsync();
  // Release frees a Late answer but not a Never one, so both tasks are still open after it.
  db->Release();
  Step(10);
  EXPECT_FALSE(read.IsCompleted());
  EXPECT_FALSE(next.IsCompleted());
  EXPECT_EQ(db->requests.size(), 2u);
}

}  // namespace
}  // namespace engine::test
