/*
 * Picks the implementation of each service from the backend setting: "rest" gives the hosted
 * clients, and any other value gives the embedded ones. Both functions test the same setting, so
 * auth and database match when given the same settings.
 */
#include "engine/cloud/Backends.h"

#include "engine/cloud/EmbeddedAuth.h"
#include "engine/cloud/EmbeddedDatabase.h"
#include "engine/cloud/RestAuth.h"
#include "engine/cloud/RestDatabase.h"

namespace engine::cloud {

std::shared_ptr<AuthService> MakeAuth(const ServiceSettings& s, const std::string& cloudDirectory,
                                      const std::string& sessionDirectory) {
  if (s.backend == "rest") return std::make_shared<RestAuth>(s, sessionDirectory);
  return std::make_shared<EmbeddedAuth>(cloudDirectory, sessionDirectory, s.busyTimeoutMs, ProviderChecks::From(s));
}

std::shared_ptr<TreeDatabase> MakeDatabase(const ServiceSettings& s, const std::string& cloudDirectory,
                                           std::shared_ptr<AuthService> auth) {
  // The cast gives a null token source when auth is null or does not also implement TokenSource.
  if (s.backend == "rest") return std::make_shared<RestDatabase>(s, std::dynamic_pointer_cast<TokenSource>(auth));
  return std::make_shared<EmbeddedDatabase>(cloudDirectory, s.busyTimeoutMs);
}

}  // namespace engine::cloud
