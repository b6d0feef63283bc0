#pragma once
// Where the cloud services are and how long a request may take. Authored as
// data/assets/ServiceSettings.json; the runner's --services FILE overrides
// any of its fields. Addresses must be https, except on the loopback
// interface (a test's own server): anything else is refused whatever the
// settings say.
#include <string>

#include "engine/data/Assets.h"

namespace engine {

class ServiceSettings : public ScriptableObject {
 public:
  static constexpr const char* kAssetName = "ServiceSettings";
  std::string backend = "embedded";  // "embedded" or "rest"
  std::string databaseUrl;           // rest: the database root, e.g. https://db.example.net
  std::string authUrl;               // rest: sign-up, sign-in and delete, e.g. https://auth.example.net/v1
  std::string tokenUrl;              // rest: token refresh, e.g. https://token.example.net/v1
  std::string apiKey;                // rest: the project's public key
  int requestTimeoutMs = 10000;      // whole request, connection included
  int connectTimeoutMs = 5000;
  int busyTimeoutMs = 5000;          // embedded: wait for another process's write

  void Fields(FieldSet& f) override;
  // Every problem, each naming the field; empty when usable.
  std::string Check() const;
};

}  // namespace engine
