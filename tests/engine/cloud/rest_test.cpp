// The REST client as the hosted service sees it: what goes on the wire.
#include "tests/engine/cloud/CloudTest.h"

namespace engine::test {
namespace {

// Sends requests from the REST backend to a loopback server and asserts on what arrived there:
// method, target, body and authorization header. The server also answers the token refresh, and
// its tokens are numbered, id-1 and then id-2, so a header shows whether a refresh came before it.
// Tests set faults and refusals on the server and read the effect both in the task and in the
// recorded requests.
class Rest : public CloudTest {
 protected:
  void SetUp() override {
    CloudTest::SetUp();
    db = Make(Backend::Rest, kShortTimeoutMs);
    root = db->RootReference();
  }
  // Gives a blank record when nothing has arrived, because back() on an empty list is undefined.
  LoopbackServer::Seen Last() const {
    auto all = server->Requests();
    return all.empty() ? LoopbackServer::Seen{} : all.back();
  }
  // No token of the session shows in any address the client sent.
  void ExpectNoTokenInAnyAddress() const {
    // Tokens travel in the header or the body, since addresses easily end up in logs. Searching
    // for the bare prefixes catches a token of any number.
    for (auto& r : server->Requests()) {
      EXPECT_EQ(r.target.find("id-"), std::string::npos) << r.target;
      EXPECT_EQ(r.target.find("refresh-"), std::string::npos) << r.target;
    }
  }
  std::shared_ptr<TreeDatabase> db;
  DatabaseReference root;
};

TEST_F(Rest, EverySegmentAndQueryValueIsPercentEncoded) {
  struct Row {
    const char* what;
    // A lambda without captures converts to this plain function pointer, so each row carries its
    // own read.
    Task<DataSnapshot> (*read)(const DatabaseReference&);
    const char* target;
  };
  // A space becomes %20, a colon %3A and é its two UTF-8 bytes %C3%A9, while the slash between
  // path segments stays. Inside a query value the slash is data and becomes %2F, and the quotes
  // around the value become %22.
  const Row rows[] = {
      {"a user node", [](const DatabaseReference& r) { return r.Child("UserID: abc/Key_Slot").GetValueAsync(); },
       "/db/UserID%3A%20abc/Key_Slot.json"},
      {"the root", [](const DatabaseReference& r) { return r.GetValueAsync(); }, "/db/.json"},
      {"text outside ASCII and reserved characters",
       [](const DatabaseReference& r) { return r.Child("a&b=c?d%e+f é").GetValueAsync(); },
       "/db/a%26b%3Dc%3Fd%25e%2Bf%20%C3%A9.json"},
      {"an ordered query",
       [](const DatabaseReference& r) {
         return r.OrderByChild("Key_TimeFinishGame/numberLeaderBoard").LimitToLast(10).GetValueAsync();
       },
       "/db/.json?orderBy=%22Key_TimeFinishGame%2FnumberLeaderBoard%22&limitToLast=10"},
      {"a limit alone goes by key", [](const DatabaseReference& r) { return r.Child("x").LimitToLast(2).GetValueAsync(); },
       "/db/x.json?orderBy=%22%24key%22&limitToLast=2"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto t = Await(row.read(root));
    EXPECT_TRUE(t.IsCompletedSuccessfully()) << t.Error();
    EXPECT_EQ(Last().method, "GET");
    EXPECT_EQ(Last().target, row.target);
  }
}

TEST_F(Rest, WritesAndRemovalsSendTheValueAndTheToken) {
  // The blanks around the value are dropped on the way: " 2 " arrives as the body 2.
  ASSERT_TRUE(Await(root.Child("UserID: abc/Key_Slot").SetRawJsonValueAsync(" 2 ")).IsCompletedSuccessfully());
  EXPECT_EQ(Last().method, "PUT");
  EXPECT_EQ(Last().target, "/db/UserID%3A%20abc/Key_Slot.json");
  EXPECT_EQ(Last().body, "2");
  EXPECT_EQ(Last().authorization, "Bearer id-1");
  ASSERT_TRUE(Await(root.Child("UserID: abc").RemoveValueAsync()).IsCompletedSuccessfully());
  EXPECT_EQ(Last().method, "DELETE");
  EXPECT_EQ(Last().authorization, "Bearer id-1");
  EXPECT_EQ(server->ValueAt("UserID: abc"), "");
  ExpectNoTokenInAnyAddress();
}

TEST_F(Rest, AnExpiredTokenIsRefreshedOnceAndTheRequestSentAgain) {
  LogCapture log;
  server->Plant("u", "1");
  server->ExpireIdTokens();
  auto t = Await(root.Child("u").GetValueAsync());
  ASSERT_TRUE(t.IsCompletedSuccessfully()) << t.Error();
  EXPECT_EQ(t.Result().GetRawJsonValue(), "1");
  EXPECT_EQ(server->RefreshCount(), 1u);
  auto seen = server->Requests();
  // The last three requests are the read with id-1, the refresh and the read again with id-2. The
  // size check guards the unsigned subtractions below, which would wrap on a shorter list.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[seen.size() - 3].authorization, "Bearer id-1");  // answered 401
  EXPECT_EQ(seen[seen.size() - 2].target, "/token/token?key=test-key");
  EXPECT_EQ(seen[seen.size() - 2].body, "grant_type=refresh_token&refresh_token=refresh-1");
  EXPECT_EQ(seen.back().authorization, "Bearer id-2");
  // The fresh token is kept: the next request goes straight through.
  ASSERT_TRUE(Await(root.Child("u").GetValueAsync()).IsCompletedSuccessfully());
  EXPECT_EQ(server->RefreshCount(), 1u);
  EXPECT_EQ(Last().authorization, "Bearer id-2");
  ExpectNoTokenInAnyAddress();
  EXPECT_FALSE(log.Contains("id-"));
  EXPECT_FALSE(log.Contains("refresh-"));
}

TEST_F(Rest, ARefusalAfterTheRefreshEndsFaultedWithoutASecondRefresh) {
  server->RefuseEveryToken(true);
  // Counting from here leaves out whatever the server recorded earlier. A second refresh or a
  // further retry would push the total past the three expected.
  const std::size_t before = server->Requests().size();
  auto t = Await(root.Child("u").GetValueAsync());
  EXPECT_TRUE(t.IsFaulted());
  EXPECT_NE(t.Error().find("401"), std::string::npos) << t.Error();
  EXPECT_EQ(server->RefreshCount(), 1u);
  EXPECT_EQ(server->Requests().size(), before + 3);  // the read, the refresh, the read again
}

TEST_F(Rest, SignedOutARequestGoesWithoutTokenAndARefusalEndsFaulted) {
  auth->SignOut();
  auto t = Await(root.Child("u").GetValueAsync());
  EXPECT_TRUE(t.IsFaulted());
  EXPECT_EQ(Last().authorization, "");
  // Signed out, the client answers the refusal by ending the task, without trying a refresh.
  EXPECT_EQ(server->RefreshCount(), 0u);
}

TEST_F(Rest, ServerFaultsBadJsonAndRefusedConnectionsAllEndFaulted) {
  struct Row {
    const char* what;
    LoopbackServer::Fault fault;
    const char* error;
  };
  const Row rows[] = {
      {"an answer 500", LoopbackServer::Fault::Status500, "500"},
      {"an answer that is not JSON", LoopbackServer::Fault::BadJson, "not JSON"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    server->SetFault(row.fault);
    auto t = Await(root.Child("u").GetValueAsync());
    EXPECT_TRUE(t.IsFaulted());
    EXPECT_NE(t.Error().find(row.error), std::string::npos) << t.Error();
    EXPECT_FALSE(t.Result().Exists());
  }
  server->SetFault(LoopbackServer::Fault::None);
  // The fault is cleared first because that call needs a live server. The client keeps the old
  // address and now finds its port closed.
  server.reset();  // nobody listens there now
  auto refused = Await(root.Child("u").GetValueAsync());
  EXPECT_TRUE(refused.IsFaulted());
  EXPECT_NE(refused.Error().find("connection failed"), std::string::npos) << refused.Error();
}

TEST_F(Rest, PlainHttpOffThisMachineIsNeverSent) {
  ServiceSettings s;
  AimAt(s, *server);
  // Only this address is changed after AimAt, so Check has to name this field.
  s.databaseUrl = "http://db.example.net";
  EXPECT_NE(s.Check().find("databaseUrl"), std::string::npos);
  // Even built around the check, the client refuses to send.
  auto plain = std::make_shared<cloud::RestDatabase>(s, auth);
  const std::size_t before = server->Requests().size();
  auto t = Await(plain->RootReference().Child("u").GetValueAsync());
  EXPECT_TRUE(t.IsFaulted());
  EXPECT_NE(t.Error().find("only https"), std::string::npos) << t.Error();
  EXPECT_EQ(server->Requests().size(), before);
}

}  // namespace
}  // namespace engine::test
