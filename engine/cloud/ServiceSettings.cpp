/*
 * Binds the service settings to their names, copies them from one object to another and reports
 * values that cannot be used. Fields and CopyValues are separate handwritten lists of the same
 * members, so a new setting has to be added to both, and to Check if it has limits. Check changes
 * nothing and leaves it to the caller to act on its text.
 */
#include "engine/cloud/ServiceSettings.h"

#include "engine/data/FieldSet.h"
#include "engine/net/HttpClient.h"

namespace engine {

// Each string is the name a setting goes by in the field set, so changing one means that settings
// written under the old name no longer match.
void ServiceSettings::Fields(FieldSet& f) {
  f("backend", backend);
  f("databaseUrl", databaseUrl);
  f("authUrl", authUrl);
  f("tokenUrl", tokenUrl);
  f("apiKey", apiKey);
  f("requestTimeoutMs", requestTimeoutMs);
  f("connectTimeoutMs", connectTimeoutMs);
  f("busyTimeoutMs", busyTimeoutMs);
  f("googleAuthUrl", googleAuthUrl);
  f("googleTokenUrl", googleTokenUrl);
  f("googleKeysUrl", googleKeysUrl);
  f("googleIssuer", googleIssuer);
  f("googleClientId", googleClientId);
  f("appleProviderId", appleProviderId);
  f("appleKeysUrl", appleKeysUrl);
  f("appleIssuer", appleIssuer);
  f("appleClientId", appleClientId);
  f("appleStandInUrl", appleStandInUrl);
  f("signInTimeoutSeconds", signInTimeoutSeconds);
  f("browserCommand", browserCommand);
  f("supportUrl", supportUrl);
  f("advertLoadSeconds", advertLoadSeconds);
  f("advertSeconds", advertSeconds);
  f("advertFill", advertFill);
  f("advertScreen", advertScreen);
}

// Assigns member by member and leaves the state of the ScriptableObject base alone. A setting
// missing from this list would silently keep its earlier value.
void ServiceSettings::CopyValues(const ServiceSettings& o) {
  backend = o.backend;
  databaseUrl = o.databaseUrl;
  authUrl = o.authUrl;
  tokenUrl = o.tokenUrl;
  apiKey = o.apiKey;
  requestTimeoutMs = o.requestTimeoutMs;
  connectTimeoutMs = o.connectTimeoutMs;
  busyTimeoutMs = o.busyTimeoutMs;
  googleAuthUrl = o.googleAuthUrl;
  googleTokenUrl = o.googleTokenUrl;
  googleKeysUrl = o.googleKeysUrl;
  googleIssuer = o.googleIssuer;
  googleClientId = o.googleClientId;
  appleProviderId = o.appleProviderId;
  appleKeysUrl = o.appleKeysUrl;
  appleIssuer = o.appleIssuer;
  appleClientId = o.appleClientId;
  appleStandInUrl = o.appleStandInUrl;
  signInTimeoutSeconds = o.signInTimeoutSeconds;
  browserCommand = o.browserCommand;
  supportUrl = o.supportUrl;
  advertLoadSeconds = o.advertLoadSeconds;
  advertSeconds = o.advertSeconds;
  advertFill = o.advertFill;
  advertScreen = o.advertScreen;
}

// Collects problems instead of stopping at the first. A requestTimeoutMs of 0 with an empty
// browserCommand gives "requestTimeoutMs: must be more than 0; browserCommand: names no program".
std::string ServiceSettings::Check() const {
  std::string out;
  auto add = [&](const std::string& field, const std::string& why) { out += (out.empty() ? "" : "; ") + field + ": " + why; };
  auto address = [&](const char* field, const std::string& url) {
    std::string why;
    if (!HttpClient::IsAllowedUrl(url, &why)) add(field, why);
  };
  if (backend != "embedded" && backend != "rest") add("backend", "'" + backend + "' is neither \"embedded\" nor \"rest\"");
  if (requestTimeoutMs <= 0) add("requestTimeoutMs", "must be more than 0");
  if (connectTimeoutMs <= 0) add("connectTimeoutMs", "must be more than 0");
  if (busyTimeoutMs < 0) add("busyTimeoutMs", "must be 0 or more");
  // The negated comparison also catches NaN, for which every ordering test is false; written as
  // "<= 0" it would let NaN through. The two advert durations below are tested the same way.
  if (!(signInTimeoutSeconds > 0)) add("signInTimeoutSeconds", "must be more than 0");
  if (browserCommand.empty()) add("browserCommand", "names no program");
  if (!(advertLoadSeconds >= 0)) add("advertLoadSeconds", "must be 0 or more");
  if (!(advertSeconds > 0)) add("advertSeconds", "must be more than 0");
  if (std::string why; !Assets::CheckName(advertScreen, why)) add("advertScreen", why);
  // The REST backend cannot do without these three, so even an empty one goes to the address
  // check. With the embedded backend they are not looked at, whatever they hold.
  if (backend == "rest") {
    for (auto [field, url] : {std::pair{"databaseUrl", &databaseUrl}, {"authUrl", &authUrl}, {"tokenUrl", &tokenUrl}})
      address(field, *url);
  }
  // Optional addresses: unset, that way of signing in is unavailable.
  for (auto [field, url] : {std::pair{"googleAuthUrl", &googleAuthUrl}, {"googleTokenUrl", &googleTokenUrl},
                            {"googleKeysUrl", &googleKeysUrl}, {"appleKeysUrl", &appleKeysUrl},
                            {"appleStandInUrl", &appleStandInUrl}, {"supportUrl", &supportUrl}})
    if (!url->empty()) address(field, *url);
  return out;
}

}  // namespace engine
