#pragma once
// The REST auth client: anonymous sign-up, token refresh and deletion at a
// hosted authentication service. Tokens travel in request bodies only.
#include <string>

#include "engine/cloud/ServiceSettings.h"
#include "engine/cloud/SessionAuth.h"
#include "engine/net/HttpClient.h"

namespace engine::cloud {

class RestAuth : public SessionAuth {
 public:
  RestAuth(const ServiceSettings& settings, std::string sessionDirectory);
  ~RestAuth() override;

 protected:
  AuthSession SignUpAnonymous() override;
  // The hosted service checks the provider's token and answers with its user.
  AuthSession SignInWithProvider(const AuthCredential& credential) override;
  AuthSession Refresh(const AuthSession& current) override;
  void DeleteUser(const AuthSession& current) override;

 private:
  HttpRequest Post(const std::string& base, const std::string& action) const;
  std::string authUrl_, tokenUrl_, apiKey_;
  int timeoutMs_, connectTimeoutMs_;
};

}  // namespace engine::cloud
