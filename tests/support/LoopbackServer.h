#pragma once
// A hosted cloud service on the loopback interface, started by a test: the
// JSON tree database (<path>.json with GET, PUT, DELETE, orderBy and
// limitToLast, the id token in the Authorization header) under /db, and the
// authentication service (anonymous sign-up, account deletion) under /auth
// and its token refresh under /token, and sign-in with a provider's id
// token (accounts:signInWithIdp). It keeps the tree as every backend
// does, records each request as it came, and fails on request.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/cloud/JsonTree.h"

namespace httplib {
class Server;
}

namespace engine::test {

class LoopbackServer {
 public:
  struct Seen {
    std::string method;
    std::string target;         // as sent: path and query, still encoded
    std::string authorization;  // the header, empty when absent
    std::string body;
  };
  enum class Fault {
    None,
    Status500,  // answers 500
    BadJson,    // answers 200 with text that is not JSON
    Hold,       // answers only once Release() is called (past the client's time-out)
  };

  LoopbackServer();
  ~LoopbackServer();

  std::string Url() const;  // http://127.0.0.1:<port>
  std::string DatabaseUrl() const { return Url() + "/db"; }
  std::string AuthUrl() const { return Url() + "/auth"; }
  std::string TokenUrl() const { return Url() + "/token"; }
  // A --services file's text aiming the REST backends here.
  std::string ServicesJson(int requestTimeoutMs = 5000) const;

  // Every request from now on; Release ends held requests.
  void SetFault(Fault f);
  void Release();
  // Every id token given so far answers 401 from now on (refresh tokens stay good).
  void ExpireIdTokens();
  // Requests to /db without a valid id token answer 401.
  void RequireAuth(bool on);
  // Requests to /db answer 401 whatever token they carry (its access rules refuse).
  void RefuseEveryToken(bool on);

  std::vector<Seen> Requests() const;
  std::size_t RefreshCount() const;
  // The value at a path, as a read would find it; "" when none.
  std::string ValueAt(const std::string& path);
  void Plant(const std::string& path, const std::string& json);

 private:
  void Routes();
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::vector<Seen> seen_;
  cloud::MapLeafStore tree_;
  std::set<std::string> idTokens_, refreshTokens_;
  std::map<std::string, std::string> providerUsers_;  // "provider/sub" -> user id
  Fault fault_ = Fault::None;
  bool requireAuth_ = true, refuseAll_ = false, releasing_ = false;
  int issued_ = 0;
  std::size_t refreshes_ = 0;
};

}  // namespace engine::test
