// The lobby's leaderboard through its main-menu button, over a cloud tree in
// memory: rows by time, the player's own row in its three cases, created rows
// past the authored ten, reads that fail or never come, the wait for a user
// id, and errors while filling, tried four times in all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/FinishGame.h"
#include "core/save/SaveJson.h"
#include "engine/cloud/CloudServices.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "meta/leaderboard/RankInfor.h"
#include "tests/meta/MetaTest.h"
#include "tests/support/MemoryDatabase.h"

namespace game::test {
namespace {

using engine::CloudServices;
using engine::test::MemoryAnswer;
using engine::test::MemoryDatabase;

TEST(RankTimeText, HoursMinutesSecondsByIntegerDivision) {
  const struct {
    std::int64_t t;
    const char* text;
  } cases[] = {{0, "00:00:00"}, {59, "00:00:59"}, {3725, "01:02:05"}, {36000, "10:00:00"},
               {356400, "99:00:00"}, {-5, ""}, {356401, ""}};
  for (auto c : cases) EXPECT_EQ(RankInfor::TimeText(c.t), c.text) << c.t;
}

TEST(RankRecord, ATimeOutsideTheCapOrAnUnreadableRecordReadsAsNothing) {
  EXPECT_TRUE(RankInfor::ReadFinish(R"({"finish":true,"numberLeaderBoard":5,"name":"Ann","time":356400})"));
  EXPECT_FALSE(RankInfor::ReadFinish(R"({"finish":true,"numberLeaderBoard":356410,"name":"Ann","time":-5})"));
  EXPECT_FALSE(RankInfor::ReadFinish(R"({"finish":true,"name":"Ann","time":"soon"})"));
  EXPECT_FALSE(RankInfor::ReadFinish("[1, 2]"));
}

class LeaderboardTest : public MetaTest {
 protected:
  void SetUp() override {
    MetaTest::SetUp();
    db = MemoryDatabase::Make();
    CloudServices::UseDatabase(db);
  }
  void TearDown() override {
    CloudServices::Shutdown();
    MetaTest::TearDown();
  }
  static std::string Record(bool finish, std::int64_t time, const std::string& name) {
    FinishGame f;
    f.finish = finish;
    f.time = time;
    f.name = name;
    f.numberLeaderBoard = finish ? FinishGame::kLeaderBoardBase - time : -1;
    return SaveJson::Write(f);
  }
  void Finisher(const std::string& id, std::int64_t time, const std::string& name, bool finish = true) {
    db->Plant("UserID: " + id + "/Key_TimeFinishGame", Record(finish, time, name));
    db->Plant("UserID: " + id + "/Key_TimePlayGame0", std::to_string(time));
  }
  // As sign-in leaves the store: the notice accepted, so the lobby opens on its menu.
  void SignedIn(const std::string& id, const std::string& name) {
    Plant("Key_UserADS", "True");
    Plant("Key_UserID", id);
    Plant("Key_UserInfor", R"({"ID":")" + id + R"(","Name":")" + name + R"(","Age":"20","avatar":0})");
  }
  // Three finishers: A 1000 s, B 900 s, C 5000 s.
  void ThreeFinishers() {
    Finisher("A", 1000, "Ann");
    Finisher("B", 900, "Bob");
    Finisher("C", 5000, "Cid");
  }
  // The lobby loaded, its board's count set before the first frame, then
  // stepped until the board has loaded (or given up).
  void OpenBoard(int count = 100, int frames = 30) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Lobby"));
    Board().count = count;
    Step(frames);
  }
  static RankInfor& Board() { return *engine::FindObjectOfType<RankInfor>(true); }
  static std::vector<std::string> Row(RankItemInfor& r) {
    return {r.level->text, r.nameInfor->text, r.timeFinish->text};
  }
  static std::vector<std::string> Row(int i) { return Row(*Board().rankItemInfors[i]); }
  static std::vector<std::string> Own() { return Row(*Board().rankItemInforYou); }
  static bool Shown(const Ref<GameObject>& o) { return o->activeSelf(); }
  // The board's own ordered reads; the lobby's device check reads too.
  std::size_t BoardReads() const {
    std::size_t n = 0;
    for (const auto& r : db->Reads()) n += r.query.Ordered();
    return n;
  }
  std::shared_ptr<MemoryDatabase> db;
};

TEST_F(LeaderboardTest, TheButtonShowsTheFinishersByTimeAndThePlayersOwnRank) {
  ThreeFinishers();
  Finisher("D", FinishGame::kMaxTime, "Dee", false);  // never finished: no rank
  db->Plant("UserID: E/Key_TimePlayGame0", "12");  // no finish record at all
  db->Plant("UserID: F/Key_TimeFinishGame", R"({"finish":true,"numberLeaderBoard":356410,"name":"Fay","time":-5})");
  SignedIn("A", "Ann");
  OpenBoard();
  EXPECT_FALSE(LobbyObject("Leaderboard/RankPanel").activeSelf());
  Tap("MainMenu/Leaderboard");
  ASSERT_TRUE(LobbyObject("Leaderboard/RankPanel").activeSelf());

  EXPECT_EQ(Row(0), (std::vector<std::string>{"1", "Bob", "00:15:00"}));
  EXPECT_EQ(Row(1), (std::vector<std::string>{"2", "Ann", "00:16:40"}));
  EXPECT_EQ(Row(2), (std::vector<std::string>{"3", "Cid", "01:23:20"}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Board().rankItemInfors[i]->gameObject()->activeSelf());
    EXPECT_EQ(Board().rankItemInfors[i]->nameInfor->color, RankInfor::kRowColor);
  }
  EXPECT_FALSE(Board().rankItemInfors[3]->gameObject()->activeSelf()) << "the unfinished entry took a row";
  EXPECT_EQ(Own(), (std::vector<std::string>{"2", "Ann", "00:16:40"}));
  EXPECT_TRUE(Board().rankItemInforYou->gameObject()->activeSelf());
  EXPECT_FALSE(Shown(Board().textLoading));
  EXPECT_FALSE(Shown(Board().textFailed));

  const std::size_t reads = BoardReads();
  Tap("Leaderboard/RankPanel/Window/Close");
  EXPECT_FALSE(LobbyObject("Leaderboard/RankPanel").activeSelf());
  Tap("MainMenu/Leaderboard");
  EXPECT_TRUE(LobbyObject("Leaderboard/RankPanel").activeSelf());
  EXPECT_EQ(BoardReads(), reads) << "opening the panel again reloaded it";
}

TEST_F(LeaderboardTest, TheOwnRowOfAPlayerWhoHasNotFinishedOrIsPastTheCount) {
  struct Case {
    const char* who;
    int count;
    std::vector<std::string> own;
  } cases[] = {
      {"D", 100, {"--", "Dee", "--:--:--"}},  // among the entries, not finished
      {"E", 100, {"--", "Eve", "--:--:--"}},  // no record at all
      {"C", 2, {"2+", "Cid", "01:23:20"}},    // finished, but not among the two fetched
  };
  ThreeFinishers();
  Finisher("D", FinishGame::kMaxTime, "Dee", false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    SignedIn(c.who, c.who == std::string("D") ? "Dee" : c.who == std::string("E") ? "Eve" : "Cid");
    OpenBoard(c.count);
    EXPECT_EQ(Own(), c.own);
  }
}

TEST_F(LeaderboardTest, FinishersPastTheAuthoredRowsGetRowsMadeUnderTheList) {
  for (int i = 0; i < 12; ++i) Finisher("P" + std::to_string(i), 100 + i, "P" + std::to_string(i));
  SignedIn("P11", "P11");
  OpenBoard();
  const auto made = LobbyObject("Leaderboard/RankPanel/Window/List/Content").transform()->children();
  ASSERT_EQ(made.size(), 10u + 1u + 2u);  // the authored rows, the template, two made
  RankItemInfor& last = *made.back()->gameObject()->GetComponent<RankItemInfor>();
  EXPECT_EQ(Row(last), (std::vector<std::string>{"12", "P11", "00:01:51"}));
  EXPECT_TRUE(last.gameObject()->activeSelf());
  EXPECT_EQ(Own(), (std::vector<std::string>{"12", "P11", "00:01:51"}));
}

// A read that fails, a device offline: the loading text stays, and no attempt is spent or repeated.
TEST_F(LeaderboardTest, AFailedReadOrNoNetworkLeavesTheLoadingText) {
  ThreeFinishers();
  SignedIn("A", "Ann");
  db->AnswerAll(MemoryAnswer::Fail);
  OpenBoard(100, 120);
  EXPECT_TRUE(Shown(Board().textLoading));
  EXPECT_FALSE(Shown(Board().textFailed));
  EXPECT_EQ(BoardReads(), 1u) << "a failed read was tried again";

  db->AnswerAll(MemoryAnswer::Value);
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  OpenBoard(100, 120);
  EXPECT_TRUE(Shown(Board().textLoading));
  EXPECT_EQ(Board().index, 0);
  EXPECT_FALSE(Board().rankItemInfors[0]->gameObject()->activeSelf());
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  Step(10);
  EXPECT_EQ(Row(0)[1], "Bob") << "the board never loaded once the network came back";
}

TEST_F(LeaderboardTest, TheBoardWaitsForAUserIdAndLoadsOnceOneIsStored) {
  ThreeFinishers();
  OpenBoard();
  EXPECT_EQ(BoardReads(), 0u);
  Lobby().SaveUserID("B");
  Step(10);
  EXPECT_EQ(Own(), (std::vector<std::string>{"1", "Bob", "00:15:00"}));
}

// No row template for the rows past the authored ones: each attempt fails,
// is logged and tried again, four in all, then the failure text shows.
TEST_F(LeaderboardTest, AnErrorWhileFillingIsTriedFourTimesThenTheFailureShows) {
  for (int i = 0; i < 12; ++i) Finisher("P" + std::to_string(i), 100 + i, "P" + std::to_string(i));
  SignedIn("P0", "P0");
  ASSERT_TRUE(SceneManager::LoadSceneNow("Lobby"));
  Board().rankItemInforDefault = nullptr;
  engine::LogCapture log;
  Step(60);
  EXPECT_EQ(log.Count("the leaderboard could not be filled"), 4);
  EXPECT_EQ(BoardReads(), 4u);
  EXPECT_TRUE(Shown(Board().textFailed));
  EXPECT_FALSE(Shown(Board().textLoading));
}

// The panel destroyed while its read is on the way never sees the answer.
TEST_F(LeaderboardTest, APanelDestroyedDuringTheReadIsLeftAlone) {
  ThreeFinishers();
  SignedIn("A", "Ann");
  db->AnswerAll(MemoryAnswer::Late);
  OpenBoard(100, 5);
  RankItemInfor& first = *Board().rankItemInfors[0];
  Ref<RankItemInfor> firstRow(&first);
  Destroy(&Board());
  Step(1);
  db->Release();
  Step(10);
  ASSERT_TRUE(firstRow);
  EXPECT_EQ(firstRow->nameInfor->text, "");
  EXPECT_FALSE(firstRow->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game::test
