// The default services: settings, where the embedded file goes, and quitting.
#include <filesystem>
#include <fstream>

#include "engine/net/HttpClient.h"
#include "tests/engine/cloud/CloudTest.h"

namespace engine::test {
namespace {

// Exercises the static CloudServices front and the HTTP client under the REST backend. The front
// builds its services from settings: the shipped ones put cloud.db into the cloud directory, and
// an overrides file given to Configure can turn it to the REST clients. The tests therefore choose
// directory or overrides before they first ask for a reference. Shutdown ends the services, after
// which the file can be opened afresh to see what they left. The address and client tests call
// HttpClient directly.
class Services : public CloudTest {
 protected:
  std::string WriteFile(const std::string& name, const std::string& text) {
    std::string path = saveDir + "/" + name;
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the path is returned.
    std::ofstream(path) << text;
    return path;
  }
};

TEST_F(Services, TheShippedSettingsChooseTheEmbeddedFileInTheSaveDirectory) {
  EXPECT_EQ(CloudServices::Settings().backend, "embedded");
  EXPECT_EQ(CloudServices::Settings().Check(), "");
  EXPECT_EQ(CloudServices::CloudDirectory(), saveDir);
  auto status = Await(CloudServices::CheckAndFixDependenciesAsync());
  EXPECT_EQ(status.Result(), DependencyStatus::Available);
  ASSERT_TRUE(Await(CloudServices::RootReference().Child("a").SetRawJsonValueAsync("1")).IsCompletedSuccessfully());
  EXPECT_TRUE(std::filesystem::exists(saveDir + "/cloud.db"));
}

TEST_F(Services, TheCloudDirectoryCanBeSetApart) {
  // The test does not create this folder, so opening the database has to.
  CloudServices::SetCloudDirectory(saveDir + "/shared");
  ASSERT_TRUE(Await(CloudServices::RootReference().Child("a").SetRawJsonValueAsync("1")).IsCompletedSuccessfully());
  EXPECT_TRUE(std::filesystem::exists(saveDir + "/shared/cloud.db"));
  EXPECT_FALSE(std::filesystem::exists(saveDir + "/cloud.db"));
}

TEST_F(Services, AnOverridesFileChangesOnlyTheFieldsItNames) {
  server = std::make_unique<LoopbackServer>();
  ASSERT_TRUE(CloudServices::Configure(WriteFile("services.json", server->ServicesJson(1234))));
  const ServiceSettings& s = CloudServices::Settings();
  EXPECT_EQ(s.backend, "rest");
  EXPECT_EQ(s.databaseUrl, server->DatabaseUrl());
  EXPECT_EQ(s.requestTimeoutMs, 1234);
  EXPECT_EQ(s.busyTimeoutMs, 5000);  // from the asset
  // The default services are the REST clients now, aimed at the server.
  auto in = Await(CloudServices::DefaultAuth()->SignInAnonymouslyAsync());
  ASSERT_TRUE(in.IsCompletedSuccessfully()) << in.Error();
  // The user id comes from the sign-in: the server hands out user1, which makes the path "UserID:
  // user1/Key_Slot" checked below.
  ASSERT_TRUE(Await(CloudServices::RootReference().Child("UserID: " + in.Result().UserId + "/Key_Slot")
                        .SetRawJsonValueAsync("2"))
                  .IsCompletedSuccessfully());
  EXPECT_EQ(server->ValueAt("UserID: user1/Key_Slot"), "2");
}

TEST_F(Services, BadSettingsAreErrorsNamingTheField) {
  struct Row {
    const char* what;
    const char* json;
    const char* error;
  };
  // The field databaseURL differs from databaseUrl only in case. It is refused as unknown, so a
  // misspelt override cannot pass unnoticed.
  const Row rows[] = {
      {"an unknown backend", R"({"backend":"ftp"})", "backend: 'ftp'"},
      {"plain http off this machine", R"({"backend":"rest","databaseUrl":"http://db.example.net",
        "authUrl":"https://a.example.net","tokenUrl":"https://t.example.net"})", "databaseUrl"},
      {"a time-out of nothing", R"({"requestTimeoutMs":0})", "requestTimeoutMs"},
      {"an unknown field", R"({"databaseURL":"https://x"})", "databaseURL"},
      {"not JSON", "{", "services.json"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    LogCapture log;
    EXPECT_FALSE(CloudServices::Configure(WriteFile("services.json", row.json)));
    EXPECT_TRUE(log.Contains(row.error));
    EXPECT_FALSE(CloudServices::RootReference());  // unusable settings make no database
    CloudServices::Shutdown();
  }
}

TEST_F(Services, AtQuitEveryIssuedRequestEndsBeforeTheServicesGo) {
  constexpr int kWrites = 30;
  DatabaseReference root = CloudServices::RootReference();
  // The returned tasks are dropped, so nothing here waits for them and it falls to Shutdown to see
  // all 30 writes through. A lost write would show below as fewer children.
  for (int i = 0; i < kWrites; ++i)
    root.Child("UserID: abc/Key_TimePlayGame" + std::to_string(i)).SetRawJsonValueAsync(std::to_string(i));
  CloudServices::Shutdown();  // what the runner does at quit
  // A new database object reads the file itself, past any state the services held.
  auto again = std::make_shared<cloud::EmbeddedDatabase>(saveDir, 5000);
  auto node = Await(again->RootReference().Child("UserID: abc").GetValueAsync());
  EXPECT_EQ(node.Result().ChildrenCount(), static_cast<std::size_t>(kWrites));
}

TEST(HttpAddresses, OnlyHttpsLeavesThisMachine) {
  struct Row {
    const char* url;
    bool allowed;
  };
  // The whole host has to match: 127.0.0.1.example.net and localhost.evil.net start like local
  // names and are still refused. The scheme is compared without regard to case, and https with no
  // host behind it is refused.
  const Row rows[] = {
      {"https://db.example.net", true},      {"HTTPS://db.example.net/x", true}, {"http://127.0.0.1:8080/db", true},
      {"http://localhost/x", true},          {"http://[::1]:9/x", true},         {"http://db.example.net", false},
      {"http://127.0.0.1.example.net", false}, {"http://localhost.evil.net", false}, {"ftp://x", false},
      {"", false},                           {"https://", false},
  };
  for (const Row& row : rows) EXPECT_EQ(HttpClient::IsAllowedUrl(row.url), row.allowed) << row.url;
  EXPECT_EQ(HttpClient::PercentEncode("UserID: abc"), "UserID%3A%20abc");
  // Form values are encoded as well, since a bare plus in a form body would be read as a space:
  // a/b+c becomes a%2Fb%2Bc.
  EXPECT_EQ(HttpClient::FormBody({{"grant_type", "refresh_token"}, {"refresh_token", "a/b+c"}}),
            "grant_type=refresh_token&refresh_token=a%2Fb%2Bc");
}

TEST_F(Services, TheHttpClientGivesStatusBodyAndResultClass) {
  server = std::make_unique<LoopbackServer>();
  server->RequireAuth(false);
  // Both time-outs are short because the Hold step below waits until one runs out.
  auto send = [&](HttpMethod m, const std::string& path, std::string body = {}) {
    HttpRequest r{.method = m, .url = server->Url() + path, .headers = {}, .body = std::move(body),
                  .contentType = "application/json", .timeoutMs = kShortTimeoutMs, .connectTimeoutMs = kShortTimeoutMs};
    return Await(HttpClient::Send(r)).Result();
  };
  auto put = send(HttpMethod::Put, "/db/a.json", R"({"b":1})");
  EXPECT_EQ(put.result, HttpResult::Ok);
  EXPECT_EQ(put.status, 200);
  auto get = send(HttpMethod::Get, "/db/a.json");
  EXPECT_EQ(get.body, R"({"b":1})");
  EXPECT_EQ(send(HttpMethod::Delete, "/db/a.json").status, 200);
  // A removed value reads as the JSON text null; the 404 below belongs to an address outside /db.
  EXPECT_EQ(send(HttpMethod::Get, "/db/a.json").body, "null");
  auto missing = send(HttpMethod::Get, "/nothing");
  EXPECT_EQ(missing.result, HttpResult::HttpError);
  EXPECT_EQ(missing.status, 404);
  EXPECT_NE(missing.error.find("404"), std::string::npos);
  server->SetFault(LoopbackServer::Fault::Hold);
  auto late = send(HttpMethod::Get, "/db/a.json");
  EXPECT_EQ(late.result, HttpResult::TimedOut);
  // No answer arrived, so there is no HTTP status to give and it stays 0.
  EXPECT_EQ(late.status, 0);
  server->Release();
  // The address is copied first because server is null after the reset.
  const std::string url = server->Url();
  server.reset();
  HttpRequest r{.method = HttpMethod::Get, .url = url + "/db/a.json", .headers = {}, .body = {}, .contentType = {},
                .timeoutMs = kShortTimeoutMs, .connectTimeoutMs = kShortTimeoutMs};
  EXPECT_EQ(HttpClient::Perform(r).result, HttpResult::ConnectFailed);
  r.url = "http://db.example.net/x";
  auto refused = HttpClient::Perform(r);
  EXPECT_EQ(refused.result, HttpResult::Refused);
  EXPECT_NE(refused.error.find("only https"), std::string::npos);
}

}  // namespace
}  // namespace engine::test
