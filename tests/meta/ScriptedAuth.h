#pragma once
// An authentication service for tests that answers as the test scripts it:
// each sign-in with the next user id, faulted or cancelled; user deletion
// done or faulted. It records who is signed in, so a test sees sign-outs,
// and keeps a session set aside as the real services do.
#include <memory>
#include <optional>
#include <string>

#include "engine/cloud/AuthService.h"

namespace game::test {

enum class AuthAnswer { User, Fault, Cancel };

class ScriptedAuth : public engine::AuthService {
 public:
  AuthAnswer signIn = AuthAnswer::User;
  std::string nextUser = "guest1";
  bool failDelete = false;
  int signOuts = 0;
  std::optional<std::string> deleted;  // the last user deleted
  std::optional<engine::AuthUser> current;
  std::optional<engine::AuthCredential> credential;  // of the last credential sign-in

  engine::Task<engine::AuthUser> SignInAnonymouslyAsync() override { return Answer(true); }
  engine::Task<engine::AuthUser> SignInWithCredentialAsync(const engine::AuthCredential& c) override {
    credential = c;
    return Answer(false);
  }
  std::optional<engine::AuthUser> CurrentUser() const override { return current; }
  engine::Task<std::string> GetIdTokenAsync(bool) override {
    return current ? engine::Task<std::string>::FromResult("token-of-" + current->UserId)
                   : engine::Task<std::string>::FromError("nobody is signed in");
  }
  void SignOut() override {
    ++signOuts;
    current.reset();
  }
  engine::Task<> DeleteUserAsync() override {
    if (failDelete || !current) return engine::Task<>::FromError("the service refused the deletion");
    deleted = current->UserId;
    current.reset();
    return engine::Task<>::FromResult();
  }
  std::shared_ptr<const SavedSession> SetAsideSession() const override {
    return current ? std::make_shared<Saved>(*current) : nullptr;
  }
  void RestoreSession(const SavedSession& s) override { current = static_cast<const Saved&>(s).user; }

 private:
  struct Saved : SavedSession {
    explicit Saved(engine::AuthUser u) : user(std::move(u)) {}
    engine::AuthUser user;
  };
  engine::Task<engine::AuthUser> Answer(bool anonymous) {
    engine::Task<engine::AuthUser> task;
    if (signIn == AuthAnswer::Fault) task.SetError("the service is unreachable");
    else if (signIn == AuthAnswer::Cancel) task.SetCanceled();
    else task.SetResult(*(current = engine::AuthUser{nextUser, anonymous}));
    return task;
  }
};

}  // namespace game::test
