/*
 * Keeps the signed-in session as one small JSON file in a directory the caller names. Load treats
 * a missing file as signed out, and an unreadable one likewise but with a warning; Save goes
 * through a second file and a rename, so a reader finds either the old session or the new one.
 */
#include "engine/cloud/AuthSession.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/runtime/Log.h"

namespace engine::cloud {
namespace {
std::string PathIn(const std::string& dir) { return (std::filesystem::path(dir) / AuthSession::kFileName).string(); }
}  // namespace

// An id of 128 characters passes and one of 129 does not; "a/b" fails because a slash would split
// it into two path nodes.
bool IsSafeUserId(const std::string& id) {
  if (id.empty() || id.size() > 128) return false;
  // The unsigned type matters: isalnum is undefined for negative char values.
  for (unsigned char c : id)
    if (!std::isalnum(c) && c != '-' && c != '_') return false;
  return true;
}

std::optional<AuthSession> AuthSession::Load(const std::string& directory) {
  std::ifstream in(PathIn(directory));
  if (!in) return std::nullopt;
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  // If the text is not an object, the user id stays empty and fails the check below, so both kinds
  // of damage share one warning.
  AuthSession s;
  if (j.is_object()) {
    s.userId = j.value("userId", "");
    s.idToken = j.value("idToken", "");
    s.refreshToken = j.value("refreshToken", "");
    s.anonymous = j.value("anonymous", true);
  }
  if (!IsSafeUserId(s.userId)) {
    Log::Warning("auth: the session file {} cannot be read; signed out", PathIn(directory));
    return std::nullopt;
  }
  return s;
}

void AuthSession::Save(const std::string& directory) const {
  std::filesystem::create_directories(directory);
  const std::string path = PathIn(directory), aside = path + ".new";
  const std::string text = nlohmann::json{{"userId", userId},
                                          {"idToken", idToken},
                                          {"refreshToken", refreshToken},
                                          {"anonymous", anonymous}}
                               .dump();
  // The mode given here applies only when the file is created; fchmod also tightens a leftover
  // one.
  int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot write the session file " + path);
  bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
            ::fsync(fd) == 0;
  // close comes first in the expression so that the descriptor is released even after a failed
  // write.
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(aside.c_str(), path.c_str()) != 0) {
    ::unlink(aside.c_str());
    throw std::runtime_error("cannot write the session file " + path);
  }
}

void AuthSession::Erase(const std::string& directory) {
  std::error_code ignored;
  std::filesystem::remove(PathIn(directory), ignored);
}

}  // namespace engine::cloud
