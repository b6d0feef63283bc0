#pragma once
// What the embedded and REST auth services share: the session (in memory,
// guarded, and in its file), the operations run one at a time on a thread
// of their own, faulted while the device is offline, tasks ending on the
// main thread.
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "engine/cloud/AuthService.h"
#include "engine/cloud/AuthSession.h"
#include "engine/cloud/QueuedDatabase.h"

namespace engine::cloud {

class SessionAuth : public AuthService, public TokenSource {
 public:
  explicit SessionAuth(std::string sessionDirectory);

  Task<AuthUser> SignInAnonymouslyAsync() override;
  Task<AuthUser> SignInWithCredentialAsync(const AuthCredential& credential) override;
  std::optional<AuthUser> CurrentUser() const override;
  Task<std::string> GetIdTokenAsync(bool forceRefresh) override;
  void SignOut() override;
  Task<> DeleteUserAsync() override;
  std::shared_ptr<const SavedSession> SetAsideSession() const override;
  void RestoreSession(const SavedSession& saved) override;
  std::optional<std::string> IdToken(bool refresh) override;

 protected:
  // The backend's part, on the service's thread; each throws
  // std::runtime_error with the reason on failure.
  virtual AuthSession SignUpAnonymous() = 0;
  virtual AuthSession SignInWithProvider(const AuthCredential& credential) = 0;
  virtual AuthSession Refresh(const AuthSession& current) = 0;
  virtual void DeleteUser(const AuthSession& current) = 0;
  void StopQueue() { queue_.WaitIdle(); }

 private:
  template <typename T>
  Task<T> Run(std::function<T()> body);
  std::optional<AuthSession> Session() const;
  void Keep(const AuthSession& s);  // in memory and in the file
  AuthSession RefreshNow(const AuthSession& current);

  const std::string dir_;
  mutable std::mutex mutex_;
  std::optional<AuthSession> session_;
  std::mutex refreshMutex_;  // one refresh at a time, from any thread
  SerialQueue queue_;
};

}  // namespace engine::cloud
