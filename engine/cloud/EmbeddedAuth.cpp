#include "engine/cloud/EmbeddedAuth.h"

#include <stdexcept>

#include "engine/crypto/SecureRandom.h"

namespace engine::cloud {
namespace {

constexpr std::size_t kUserIdLength = 28;

std::string NewUserId() {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string id;
  for (auto b : SecureRandom::GetBytes(kUserIdLength)) id += alphabet[static_cast<unsigned char>(b) % 62];
  return id;
}

}  // namespace

EmbeddedAuth::EmbeddedAuth(std::string cloudDirectory, std::string sessionDirectory, int busyTimeoutMs)
    : SessionAuth(std::move(sessionDirectory)), cloudDir_(std::move(cloudDirectory)), busyTimeoutMs_(busyTimeoutMs) {}

EmbeddedAuth::~EmbeddedAuth() { StopQueue(); }

CloudFile& EmbeddedAuth::File() {
  if (!file_) file_ = std::make_unique<CloudFile>(cloudDir_, busyTimeoutMs_);
  return *file_;
}

AuthSession EmbeddedAuth::SignUpAnonymous() {
  std::lock_guard lock(fileMutex_);
  AuthSession s{.userId = NewUserId(), .idToken = SecureRandom::NewGuid(), .refreshToken = SecureRandom::NewGuid(),
                .anonymous = true};
  File().Write([&] { File().Run("INSERT INTO users (id, token, anonymous) VALUES (?1, ?2, 1)", {s.userId, s.refreshToken}); });
  return s;
}

AuthSession EmbeddedAuth::Refresh(const AuthSession& current) {
  std::lock_guard lock(fileMutex_);
  bool known = false;
  File().Run("SELECT id FROM users WHERE id = ?1 AND token = ?2", {current.userId, current.refreshToken},
             [&](const std::vector<std::string>&) { known = true; });
  if (!known) throw std::runtime_error("the session's user is no longer known");
  AuthSession fresh = current;
  fresh.idToken = SecureRandom::NewGuid();
  return fresh;
}

void EmbeddedAuth::DeleteUser(const AuthSession& current) {
  std::lock_guard lock(fileMutex_);
  File().Write([&] { File().Run("DELETE FROM users WHERE id = ?1", {current.userId}); });
}

}  // namespace engine::cloud
