#pragma once
// The backends the settings choose (used by CloudServices).
#include <memory>
#include <string>

#include "engine/cloud/AuthService.h"
#include "engine/cloud/ServiceSettings.h"
#include "engine/cloud/TreeDatabase.h"

namespace engine::cloud {

// The auth service of the settings' backend; its session file lives in
// `sessionDirectory` (the device's own), its users in `cloudDirectory`.
std::shared_ptr<AuthService> MakeAuth(const ServiceSettings& s, const std::string& cloudDirectory,
                                      const std::string& sessionDirectory);
// The database; the REST one asks `auth` for the id token.
std::shared_ptr<TreeDatabase> MakeDatabase(const ServiceSettings& s, const std::string& cloudDirectory,
                                           std::shared_ptr<AuthService> auth);

}  // namespace engine::cloud
