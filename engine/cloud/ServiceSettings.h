#pragma once
// Where the cloud services and the identity providers are and how long a
// request may take. Authored as data/assets/ServiceSettings.json; the
// runner's --services FILE overrides any of its fields. Addresses must be
// https, except on the loopback interface (a test's own server): anything
// else is refused whatever the settings say.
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

  // The Google identity provider: its authorisation page lives at
  // googleAuthUrl + "/o/oauth2/auth", its token endpoint at googleTokenUrl + "/token".
  std::string googleAuthUrl;
  std::string googleTokenUrl;
  // Embedded auth: the published key set and issuer that Google id tokens
  // are checked against, and the audience they must name (the game's client
  // id, ClientID_IOS of DataLoginGoogle).
  std::string googleKeysUrl;
  std::string googleIssuer;
  std::string googleClientId;
  // Apple: the service's provider id for Apple credentials, and for the
  // embedded auth the key set, issuer and audience (the app's id).
  std::string appleProviderId = "apple.com";
  std::string appleKeysUrl;
  std::string appleIssuer;
  std::string appleClientId;
  // The Apple sign-in stand-in's address (tests); empty: this platform has
  // no Apple sign-in, and the Apple controls stay hidden.
  std::string appleStandInUrl;
  float signInTimeoutSeconds = 300;  // real seconds a sign-in page has to send the player back
  std::string browserCommand = "xdg-open";  // opens a page; run with the URL as its one argument
  std::string supportUrl;                   // the support page of the account panel
  // The stand-in advert network: how long a load takes to answer and an
  // advert runs before it pays (seconds of the frame clock), whether it has
  // adverts to give (false: every load answers "no fill"), and the template
  // of its screen.
  float advertLoadSeconds = 1;
  float advertSeconds = 5;
  bool advertFill = true;
  std::string advertScreen = "AdvertScreen";

  void Fields(FieldSet& f) override;
  // Every field's value from `other` (the authored asset into the settings in force).
  void CopyValues(const ServiceSettings& other);
  // Every problem, each naming the field; empty when usable.
  std::string Check() const;
};

}  // namespace engine
