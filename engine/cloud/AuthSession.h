#pragma once
// The signed-in session of this device, kept by the auth service in its own
// file of the save directory (mode 0600), never in the device store: the
// game's wipes clear that store and must leave the session alone.
#include <optional>
#include <string>

namespace engine::cloud {

struct AuthSession {
  static constexpr const char* kFileName = "auth-session.json";
  std::string userId;
  std::string idToken;
  std::string refreshToken;
  bool anonymous = true;

  // None when there is no session file or it cannot be read (logged once).
  static std::optional<AuthSession> Load(const std::string& directory);
  // Replaces the file whole (written aside, then renamed); throws on failure.
  void Save(const std::string& directory) const;
  static void Erase(const std::string& directory);
};

// Whether a user id is safe as a node name: letters, digits, "-", "_".
bool IsSafeUserId(const std::string& id);

// Hands id tokens to a REST database: blocks, callable from any thread.
class TokenSource {
 public:
  virtual ~TokenSource() = default;
  // The signed-in user's id token (refreshed first when asked); none when
  // nobody is signed in or the refresh failed.
  virtual std::optional<std::string> IdToken(bool refresh) = 0;
};

}  // namespace engine::cloud
