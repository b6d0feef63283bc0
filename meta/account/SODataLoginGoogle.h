#pragma once
// The Google sign-in client settings, the asset "DataLoginGoogle": the OAuth
// client id (ClientID_IOS) and the custom URL scheme of the redirect
// (iOS_URL_Scheme, reverse-domain). The desktop fields are kept as authored;
// ClientSecret_PC_Desktop stays empty and is never read: an installed game
// cannot keep a secret, and the request proves itself with PKCE instead.
#include <string>

#include "engine/data/Assets.h"

namespace game {
using namespace engine;

class SODataLoginGoogle : public ScriptableObject {
 public:
  static constexpr const char* kAssetName = "DataLoginGoogle";
  std::string ClientID_PC_Desktop;
  std::string ClientSecret_PC_Desktop;
  std::string ClientID_IOS;
  std::string iOS_URL_Scheme;

  void Fields(FieldSet& f) override;
};

}  // namespace game
