#include "engine/cloud/ServiceSettings.h"

#include "engine/data/FieldSet.h"
#include "engine/net/HttpClient.h"

namespace engine {

void ServiceSettings::Fields(FieldSet& f) {
  f("backend", backend);
  f("databaseUrl", databaseUrl);
  f("authUrl", authUrl);
  f("tokenUrl", tokenUrl);
  f("apiKey", apiKey);
  f("requestTimeoutMs", requestTimeoutMs);
  f("connectTimeoutMs", connectTimeoutMs);
  f("busyTimeoutMs", busyTimeoutMs);
}

std::string ServiceSettings::Check() const {
  std::string out;
  auto add = [&](const std::string& field, const std::string& why) { out += (out.empty() ? "" : "; ") + field + ": " + why; };
  if (backend != "embedded" && backend != "rest") add("backend", "'" + backend + "' is neither \"embedded\" nor \"rest\"");
  if (requestTimeoutMs <= 0) add("requestTimeoutMs", "must be more than 0");
  if (connectTimeoutMs <= 0) add("connectTimeoutMs", "must be more than 0");
  if (busyTimeoutMs < 0) add("busyTimeoutMs", "must be 0 or more");
  if (backend == "rest") {
    for (auto [field, url] : {std::pair{"databaseUrl", &databaseUrl}, {"authUrl", &authUrl}, {"tokenUrl", &tokenUrl}}) {
      std::string why;
      if (!HttpClient::IsAllowedUrl(*url, &why)) add(field, why);
    }
  }
  return out;
}

}  // namespace engine
