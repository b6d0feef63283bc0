#pragma once
// The embedded auth service: users in cloud.db beside the tree, so every
// game process on this machine knows them; the session in the device's own file.
#include <memory>
#include <string>

#include "engine/cloud/CloudFile.h"
#include "engine/cloud/SessionAuth.h"

namespace engine::cloud {

class EmbeddedAuth : public SessionAuth {
 public:
  EmbeddedAuth(std::string cloudDirectory, std::string sessionDirectory, int busyTimeoutMs);
  ~EmbeddedAuth() override;

 protected:
  AuthSession SignUpAnonymous() override;
  AuthSession Refresh(const AuthSession& current) override;
  void DeleteUser(const AuthSession& current) override;

 private:
  CloudFile& File();
  std::string cloudDir_;
  int busyTimeoutMs_;
  std::unique_ptr<CloudFile> file_;  // on the service's thread
  std::mutex fileMutex_;             // Refresh may come from a database's thread
};

}  // namespace engine::cloud
