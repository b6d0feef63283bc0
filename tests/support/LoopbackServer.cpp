/*
 * Stands in for the hosted database and sign-in services with an HTTP server on its own thread.
 * Each handler first passes through a shared check that logs the request and may answer with the
 * fault in force; only then does it lock mutex_ and do its own work. The sign-in routes issue the
 * id tokens that the database routes ask for, and the refresh route trades a refresh token for a
 * new one. The test's calls change or read the same state under the same mutex.
 */
#include "tests/support/LoopbackServer.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "engine/crypto/Base64.h"

namespace engine::test {
namespace {

// Decodes %XX; everything else as it stands.
std::string Decoded(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // In "a%20b" the sign is at 1 and two characters follow, so "20" gives a space and the loop
    // goes on at "b". A "%" with fewer than two characters after it is kept. If no hex digit
    // follows, stoi throws, and the database handler answers 400.
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The tree path of /db/<encoded segments>.json.
std::vector<std::string> TreePath(const std::string& target) {
  std::string path = target.substr(0, target.find('?'));
  // For "/db/a%2Fb/c.json", 16 characters long, this keeps the 8 of "/a%2Fb/c"; "/db.json" leaves
  // an empty path.
  path = path.substr(3, path.size() - 3 - 5);  // without "/db" and ".json"
  std::vector<std::string> out;
  // Splits before decoding, so that an encoded slash stays inside its segment: "a%2Fb" is one
  // segment, "a/b".
  for (auto& seg : cloud::SplitPath(path)) out.push_back(Decoded(seg));
  return out;
}

// The "sub" of a web token's payload, unchecked; "" when it has none.
std::string SubjectOf(const std::string& token) {
  // In "h.p.s" the dots are at 1 and 3, so the payload is the one character from 2. Without any
  // dot, first + 1 wraps to 0 and the second search finds nothing either.
  const auto first = token.find('.'), second = token.find('.', first + 1);
  if (first == std::string::npos || second == std::string::npos) return "";
  try {
    // The false makes parse return a discarded value for bad JSON, which is not an object. A "sub"
    // that is not a string makes value() throw, and the catch turns that into "".
    auto claims = nlohmann::json::parse(AsText(Base64Url::Decode(token.substr(first + 1, second - first - 1))), nullptr, false);
    return claims.is_object() ? claims.value("sub", "") : "";
  } catch (const std::exception&) {
    return "";
  }
}

engine::DataQuery QueryOf(const httplib::Request& req) {
  engine::DataQuery q;
  if (req.has_param("orderBy")) {
    // The parameter is JSON, so a name comes in quotes: "score" in quotes sorts by score, while a
    // bare score does not parse and is ignored. "$key" leaves orderByChild unset.
    auto by = nlohmann::json::parse(req.get_param_value("orderBy"), nullptr, false);
    if (by.is_string() && by.get<std::string>() != "$key") q.orderByChild = by.get<std::string>();
  }
  // Text that is not a number throws here, and the database handler answers 400.
  if (req.has_param("limitToLast")) q.limitToLast = std::stoi(req.get_param_value("limitToLast"));
  return q;
}

}  // namespace

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
  Routes();
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Bound already, so connections wait in the queue until it listens.
  while (!server_->is_running()) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
  // Must come before stop(): a handler held by Fault::Hold would otherwise keep the server thread
  // from ending, and join would wait for good.
  Release();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string LoopbackServer::Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string LoopbackServer::ServicesJson(int requestTimeoutMs) const {
  return nlohmann::json{{"backend", "rest"},
                        {"databaseUrl", DatabaseUrl()},
                        {"authUrl", AuthUrl()},
                        {"tokenUrl", TokenUrl()},
                        {"apiKey", "test-key"},
                        {"requestTimeoutMs", requestTimeoutMs},
                        {"connectTimeoutMs", requestTimeoutMs}}
      .dump();
}

void LoopbackServer::SetFault(Fault f) {
  std::lock_guard lock(mutex_);
  fault_ = f;
  // Release leaves releasing_ set, so without this reset a later Hold would not hold anything.
  releasing_ = false;
}

void LoopbackServer::Release() {
  {
    // Both are changed under the mutex that the held handler waits with, so it cannot miss the
    // change between its test and its sleep.
    std::lock_guard lock(mutex_);
    releasing_ = true;
    fault_ = Fault::None;
  }
  released_.notify_all();
}

void LoopbackServer::ExpireIdTokens() {
  std::lock_guard lock(mutex_);
  // Refresh tokens live in their own set, so a client can still get a new id token at /token.
  idTokens_.clear();
}

void LoopbackServer::RequireAuth(bool on) {
  std::lock_guard lock(mutex_);
  requireAuth_ = on;
}

void LoopbackServer::RefuseEveryToken(bool on) {
  std::lock_guard lock(mutex_);
  // Takes precedence over RequireAuth: while on, /db answers 401 even if no token is required.
  refuseAll_ = on;
}

std::vector<LoopbackServer::Seen> LoopbackServer::Requests() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

std::size_t LoopbackServer::RefreshCount() const {
  std::lock_guard lock(mutex_);
  return refreshes_;
}

std::string LoopbackServer::ValueAt(const std::string& path) {
  std::lock_guard lock(mutex_);
  return cloud::GetAt(tree_, cloud::SplitPath(path), {}).GetRawJsonValue();
}

void LoopbackServer::Plant(const std::string& path, const std::string& json) {
  std::lock_guard lock(mutex_);
  // Writes straight into the tree, so it needs no token, meets no fault and leaves no entry in the
  // log.
  cloud::SetAt(tree_, cloud::JoinPath(cloud::SplitPath(path)), cloud::ParseValue(json));
}

void LoopbackServer::Routes() {
  // Records the request, then answers the fault in force; true when it did.
  auto faulted = [this](const httplib::Request& req, httplib::Response& res) {
    // Takes the mutex and lets go of it on return, so a handler must call this before it takes its
    // own lock.
    std::unique_lock lock(mutex_);
    seen_.push_back({req.method, req.target, req.get_header_value("Authorization"), req.body});
    switch (fault_) {
      case Fault::None: return false;
      case Fault::Status500: res.status = 500; res.set_content(R"({"error":"internal"})", "application/json"); return true;
      case Fault::BadJson: res.status = 200; res.set_content("{not json", "application/json"); return true;
      case Fault::Hold:
        // Waiting gives up the mutex, so the test can still call Requests() or Release(). The
        // condition covers a wake-up without cause and a release that came first.
        released_.wait(lock, [this] { return releasing_; });
        res.status = 503;
        return true;
    }
    return false;
  };
  // The handlers take faulted by value, because they run long after Routes has returned.
  auto db = [this, faulted](const httplib::Request& req, httplib::Response& res) {
    if (faulted(req, res)) return;
    std::lock_guard lock(mutex_);
    std::string auth = req.get_header_value("Authorization");
    // "Bearer " has 7 characters, so "Bearer id-3" is looked up as "id-3". With requireAuth_ off
    // the header is not examined at all.
    if (refuseAll_ || (requireAuth_ && (!auth.starts_with("Bearer ") || !idTokens_.contains(auth.substr(7))))) {
      res.status = 401;
      res.set_content(R"({"error":"Unauthorized request."})", "application/json");
      return;
    }
    try {
      // DELETE is the only other method routed here, so it needs no test. Building the request
      // inside the try turns a bad path or query into a 400.
      engine::DataRequest r{.op = req.method == "GET" ? DataOp::Get : req.method == "PUT" ? DataOp::Set : DataOp::Remove,
                            .path = TreePath(req.target), .json = req.body, .query = QueryOf(req)};
      DataSnapshot s = cloud::Execute(tree_, r);
      // A read of a path without a value is a success with the body null, not a 404.
      if (r.op == DataOp::Get) res.set_content(s.Exists() ? s.GetRawJsonValue() : "null", "application/json");
      else if (r.op == DataOp::Set) res.set_content(cloud::Normalised(cloud::ParseValue(req.body)).dump(), "application/json");
      else res.set_content("null", "application/json");
    } catch (const std::exception& e) {
      res.status = 400;
      res.set_content(nlohmann::json{{"error", e.what()}}.dump(), "application/json");
    }
  };
  // The group is optional, so "/db.json" addresses the root and "/db/a/b.json" a value below it.
  server_->Get(R"(/db(/.*)?\.json)", db);
  server_->Put(R"(/db(/.*)?\.json)", db);
  server_->Delete(R"(/db(/.*)?\.json)", db);

  server_->Post("/auth/accounts:signUp", [this, faulted](const httplib::Request& req, httplib::Response& res) {
    if (faulted(req, res)) return;
    std::lock_guard lock(mutex_);
    // One counter serves all the routes that issue tokens, so no id token is given twice. The
    // first sign-up on a new server yields user1, id-1 and refresh-1.
    const std::string n = std::to_string(++issued_);
    idTokens_.insert("id-" + n);
    refreshTokens_.insert("refresh-" + n);
    res.set_content(nlohmann::json{{"localId", "user" + n}, {"idToken", "id-" + n}, {"refreshToken", "refresh-" + n},
                                   {"expiresIn", "3600"}}
                        .dump(),
                    "application/json");
  });
  // A provider's account signs in as one user for good. The hosted service
  // checks the token; this stand-in only reads its "sub".
  server_->Post("/auth/accounts:signInWithIdp", [this, faulted](const httplib::Request& req, httplib::Response& res) {
    if (faulted(req, res)) return;
    std::lock_guard lock(mutex_);
    auto j = nlohmann::json::parse(req.body, nullptr, false);
    httplib::Params post;
    // postBody is a form-encoded text inside the JSON body, so it is parsed a second time, as a
    // query would be.
    if (j.is_object() && j.contains("postBody") && j["postBody"].is_string())
      httplib::detail::parse_query_text(j["postBody"].get<std::string>(), post);
    std::string subject;
    if (auto token = post.find("id_token"); token != post.end()) subject = SubjectOf(token->second);
    auto provider = post.find("providerId");
    if (subject.empty() || provider == post.end()) {
      res.status = 400;
      res.set_content(R"({"error":{"message":"INVALID_IDP_RESPONSE"}})", "application/json");
      return;
    }
    // A reference into the map, created empty at the first sign-in. If two numbers were issued
    // before, that sign-in stores idp-user3 with id-3; the next one for the same provider and
    // subject gets id-4 but stays idp-user3.
    std::string& user = providerUsers_[provider->second + "/" + subject];
    const std::string n = std::to_string(++issued_);
    if (user.empty()) user = "idp-user" + n;
    idTokens_.insert("id-" + n);
    refreshTokens_.insert("refresh-" + n);
    res.set_content(nlohmann::json{{"localId", user}, {"idToken", "id-" + n}, {"refreshToken", "refresh-" + n},
                                   {"providerId", provider->second}, {"expiresIn", "3600"}}
                        .dump(),
                    "application/json");
  });
  server_->Post("/auth/accounts:delete", [this, faulted](const httplib::Request& req, httplib::Response& res) {
    if (faulted(req, res)) return;
    std::lock_guard lock(mutex_);
    auto j = nlohmann::json::parse(req.body, nullptr, false);
    // Needs an id token that is still accepted, so after ExpireIdTokens the client has to refresh
    // before it can delete.
    if (!j.is_object() || !j.contains("idToken") || !idTokens_.contains(j.value("idToken", ""))) {
      res.status = 400;
      res.set_content(R"({"error":{"message":"INVALID_ID_TOKEN"}})", "application/json");
      return;
    }
    res.set_content("{}", "application/json");
  });
  server_->Post("/token/token", [this, faulted](const httplib::Request& req, httplib::Response& res) {
    if (faulted(req, res)) return;
    std::lock_guard lock(mutex_);
    // Counted before the check, so refused refreshes count as well; those answered by a fault do
    // not.
    ++refreshes_;
    const std::string refresh = req.get_param_value("refresh_token");
    if (req.get_param_value("grant_type") != "refresh_token" || !refreshTokens_.contains(refresh)) {
      res.status = 400;
      res.set_content(R"({"error":"invalid_grant"})", "application/json");
      return;
    }
    const std::string n = std::to_string(++issued_);
    // Adds to the accepted tokens without removing earlier ones. The refresh token goes back
    // unchanged and can be used again.
    idTokens_.insert("id-" + n);
    res.set_content(nlohmann::json{{"id_token", "id-" + n}, {"refresh_token", refresh}, {"user_id", "x"},
                                   {"expires_in", "3600"}}
                        .dump(),
                    "application/json");
  });
}

}  // namespace engine::test
