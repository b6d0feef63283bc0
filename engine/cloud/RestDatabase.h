#pragma once
// The REST client of a hosted JSON tree database: JSON documents at
// <path>.json, GET, PUT and DELETE, orderBy and limitToLast. Each request
// carries the signed-in user's id token in its Authorization header; an
// answer 401 refreshes the token once and sends again.
#include <memory>
#include <string>

#include "engine/cloud/AuthSession.h"
#include "engine/cloud/QueuedDatabase.h"
#include "engine/cloud/ServiceSettings.h"
#include "engine/net/HttpClient.h"

namespace engine::cloud {

class RestDatabase : public QueuedDatabase {
 public:
  RestDatabase(const ServiceSettings& settings, std::shared_ptr<TokenSource> tokens);
  ~RestDatabase() override;
  // The address of a request (for tests of the encoding).
  std::string UrlOf(const DataRequest& request) const;

 protected:
  DataSnapshot Run(const DataRequest& request) override;

 private:
  HttpResponse Send(const HttpRequest& base);
  std::string baseUrl_;
  int timeoutMs_, connectTimeoutMs_;
  std::shared_ptr<TokenSource> tokens_;
};

}  // namespace engine::cloud
