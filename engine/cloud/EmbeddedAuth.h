#pragma once
// The embedded auth service: users in cloud.db beside the tree, so every
// game process on this machine knows them; the session in the device's own file.
#include <memory>
#include <string>

#include "engine/cloud/CloudFile.h"
#include "engine/cloud/IdTokenCheck.h"
#include "engine/cloud/SessionAuth.h"

namespace engine {
class ServiceSettings;
}

namespace engine::cloud {

// The providers whose id tokens the embedded service accepts, by provider id.
struct ProviderChecks {
  std::string appleProviderId;
  ProviderCheck google, apple;
  static ProviderChecks From(const ServiceSettings& s);
};

class EmbeddedAuth : public SessionAuth {
 public:
  EmbeddedAuth(std::string cloudDirectory, std::string sessionDirectory, int busyTimeoutMs,
               ProviderChecks providers = {});
  ~EmbeddedAuth() override;

 protected:
  AuthSession SignUpAnonymous() override;
  // A provider's account, once its id token checks, maps to one user for good.
  AuthSession SignInWithProvider(const AuthCredential& credential) override;
  AuthSession Refresh(const AuthSession& current) override;
  void DeleteUser(const AuthSession& current) override;

 private:
  CloudFile& File();
  std::string UserOf(const std::string& provider, const std::string& subject, std::string& refreshToken);
  std::string cloudDir_;
  ProviderChecks providers_;
  int busyTimeoutMs_;
  std::unique_ptr<CloudFile> file_;  // on the service's thread
  std::mutex fileMutex_;             // Refresh may come from a database's thread
};

}  // namespace engine::cloud
