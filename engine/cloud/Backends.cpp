#include "engine/cloud/Backends.h"

#include "engine/cloud/EmbeddedDatabase.h"

namespace engine::cloud {

std::shared_ptr<AuthService> MakeAuth(const ServiceSettings&, const std::string&, const std::string&) {
  return nullptr;
}

std::shared_ptr<TreeDatabase> MakeDatabase(const ServiceSettings& s, const std::string& cloudDirectory,
                                           std::shared_ptr<AuthService>) {
  if (s.backend == "embedded") return std::make_shared<EmbeddedDatabase>(cloudDirectory, s.busyTimeoutMs);
  return nullptr;
}

}  // namespace engine::cloud
