/*
 * Holds the signed-in session in memory and in its file, and runs the auth operations as queued
 * jobs around the backend's virtual methods. Sign-in and refresh both end in Keep, which stores
 * the new session. mutex_ is held just long enough to copy or replace session_, while
 * refreshMutex_ is held across a whole refresh, backend call included, and is taken before mutex_.
 */
#include "engine/cloud/SessionAuth.h"

#include <stdexcept>

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

namespace engine::cloud {

// dir_ is declared before session_, so it is ready when Load reads it.
SessionAuth::SessionAuth(std::string sessionDirectory)
    : dir_(std::move(sessionDirectory)), session_(AuthSession::Load(dir_)) {}

std::optional<AuthSession> SessionAuth::Session() const {
  std::lock_guard lock(mutex_);
  return session_;
}

void SessionAuth::Keep(const AuthSession& s) {
  // The check and the save come before the change in memory, so an exception from either leaves
  // the earlier session in force.
  if (!IsSafeUserId(s.userId)) throw std::runtime_error("the service gave a user id that cannot name a node");
  s.Save(dir_);
  std::lock_guard lock(mutex_);
  session_ = s;
}

template <typename T>
Task<T> SessionAuth::Run(std::function<T()> body) {
  Task<T> task;
  // Read on the calling thread and captured, so the job goes by the network state at the time of
  // the call.
  const bool offline = Application::InternetReachability() == NetworkReachability::NotReachable;
  queue_.Post([task, body = std::move(body), offline]() mutable {
    if (offline) {
      task.SetError("the network is unreachable");
      return;
    }
    try {
      if constexpr (std::is_void_v<T>) {
        body();
        task.SetResult();
      } else {
        task.SetResult(body());
      }
    } catch (const std::exception& e) {
      task.SetError(e.what());
    }
  });
  return task;
}

Task<AuthUser> SessionAuth::SignInAnonymouslyAsync() {
  return Run<AuthUser>([this] {
    AuthSession s = SignUpAnonymous();
    s.anonymous = true;
    Keep(s);
    return AuthUser{s.userId, true};
  });
}

Task<AuthUser> SessionAuth::SignInWithCredentialAsync(const AuthCredential& credential) {
  return Run<AuthUser>([this, credential] {
    AuthSession s = SignInWithProvider(credential);
    s.anonymous = false;
    Keep(s);
    return AuthUser{s.userId, false};
  });
}

std::optional<AuthUser> SessionAuth::CurrentUser() const {
  auto s = Session();
  if (!s) return std::nullopt;
  return AuthUser{s->userId, s->anonymous};
}

// Two threads may both come with token A. The first swaps it for B under the lock; the second then
// finds B in the session, sees that it differs from A and returns it without a second refresh.
AuthSession SessionAuth::RefreshNow(const AuthSession& current) {
  std::lock_guard lock(refreshMutex_);
  // Another thread may have refreshed meanwhile.
  if (auto now = Session(); now && now->idToken != current.idToken) return *now;
  AuthSession fresh = Refresh(current);
  // A refresh must not change who is signed in, whatever the backend returned.
  fresh.userId = current.userId;
  fresh.anonymous = current.anonymous;
  Keep(fresh);
  return fresh;
}

Task<std::string> SessionAuth::GetIdTokenAsync(bool forceRefresh) {
  return Run<std::string>([this, forceRefresh] {
    auto s = Session();
    if (!s) throw std::runtime_error("nobody is signed in");
    return forceRefresh ? RefreshNow(*s).idToken : s->idToken;
  });
}

// Works on the calling thread instead of through queue_. RestAuth::DeleteUser calls it from inside
// a job, and waiting there for another job would never end.
std::optional<std::string> SessionAuth::IdToken(bool refresh) {
  auto s = Session();
  if (!s) return std::nullopt;
  if (!refresh) return s->idToken;
  try {
    return RefreshNow(*s).idToken;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void SessionAuth::SignOut() {
  {
    std::lock_guard lock(mutex_);
    session_.reset();
  }
  AuthSession::Erase(dir_);
}

namespace {
struct HeldSession : AuthService::SavedSession {
  explicit HeldSession(AuthSession s) : session(std::move(s)) {}
  AuthSession session;
};
}  // namespace

std::shared_ptr<const AuthService::SavedSession> SessionAuth::SetAsideSession() const {
  std::lock_guard lock(mutex_);
  if (!session_) return nullptr;
  return std::make_shared<HeldSession>(*session_);
}

void SessionAuth::RestoreSession(const SavedSession& saved) {
  const auto* held = dynamic_cast<const HeldSession*>(&saved);
  if (!held) return;  // set aside by another service
  try {
    Keep(held->session);
  } catch (const std::exception& e) {
    Log::Warning("auth: the earlier session could not be put back ({})", e.what());
  }
}

Task<> SessionAuth::DeleteUserAsync() {
  return Run<void>([this] {
    auto s = Session();
    if (!s) throw std::runtime_error("nobody is signed in");
    // If this throws, SignOut is skipped and the session stays.
    DeleteUser(*s);
    SignOut();
  });
}

}  // namespace engine::cloud
