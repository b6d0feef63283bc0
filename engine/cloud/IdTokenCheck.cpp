/*
 * Decides whether an id token proves a provider's account. A failed test throws through Refuse, so
 * reaching the final return means that all of them passed. CheckIdToken splits the token, decodes
 * its parts, fetches the key its header names, verifies the signature and only then compares the
 * claims. The network is used only once the token's form is accepted, and no key is kept between
 * calls.
 */
#include "engine/cloud/IdTokenCheck.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/crypto/Base64.h"
#include "engine/crypto/Hash.h"
#include "engine/crypto/Rs256.h"
#include "engine/net/HttpClient.h"

namespace engine::cloud {
namespace {

using nlohmann::json;

// Marked noreturn so that Decoded and KeyOf can end in a call to it without returning a value.
[[noreturn]] void Refuse(const std::string& why) { throw std::runtime_error("the id token was refused: " + why); }

Bytes Decoded(const std::string& part, const char* what) {
  try {
    return Base64Url::Decode(part);
  } catch (const CryptoError&) {
    Refuse(std::string("its ") + what + " is not base64url");
  }
}

json Object(const std::string& part, const char* what) {
  // With exceptions off, bad text parses to a discarded value, which is not an object either, so
  // one test covers both cases.
  json j = json::parse(AsText(Decoded(part, what)), nullptr, false);
  if (!j.is_object()) Refuse(std::string("its ") + what + " is not a JSON object");
  return j;
}

// A missing member and one of another type both read as empty: a "kid" of 7 counts as no key id.
// Callers must treat empty as absent.
std::string Text(const json& j, const char* name) {
  auto it = j.find(name);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The key of that id in the provider's published set.
std::pair<Bytes, Bytes> KeyOf(const ProviderCheck& p, const std::string& kid) {
  if (p.keysUrl.empty()) Refuse("no key set address is configured for the provider");
  HttpRequest request;
  request.url = p.keysUrl;
  request.timeoutMs = request.connectTimeoutMs = p.timeoutMs;
  HttpResponse answer = HttpClient::Perform(request);
  if (!answer.Ok()) Refuse("the provider's key set could not be fetched: " + answer.error);
  json set = json::parse(answer.body, nullptr, false);
  if (!set.is_object() || !set.contains("keys") || !set["keys"].is_array()) Refuse("the provider's key set is not one");
  for (const json& key : set["keys"]) {
    // The first entry with this id decides; if it is unusable, later ones are not tried. The id is
    // not empty here, since CheckIdToken refuses that, so an entry without a "kid" cannot match.
    if (!key.is_object() || Text(key, "kid") != kid) continue;
    if (Text(key, "kty") != "RSA") Refuse("its key is not an RSA key");
    try {
      return {Base64Url::Decode(Text(key, "n")), Base64Url::Decode(Text(key, "e"))};
    } catch (const CryptoError&) {
      Refuse("its key in the provider's set cannot be read");
    }
  }
  Refuse("its key is not in the provider's key set");
}

// The claim may be one text or a list, where a single match is enough: ["a", "b"] passes for "b".
bool NamesAudience(const json& aud, const std::string& audience) {
  if (aud.is_string()) return aud.get<std::string>() == audience;
  if (!aud.is_array()) return false;
  for (const json& a : aud)
    if (a.is_string() && a.get<std::string>() == audience) return true;
  return false;
}

void CheckClaims(const json& claims, const ProviderCheck& p, const std::string& rawNonce,
                 std::chrono::system_clock::time_point now) {
  // The empty test matters: with no issuer configured, a token lacking "iss" would read as empty
  // and compare equal. The audience test below guards its setting likewise.
  if (p.issuer.empty() || Text(claims, "iss") != p.issuer) Refuse("its issuer is not the provider");
  if (p.audience.empty() || !claims.contains("aud") || !NamesAudience(claims["aud"], p.audience))
    Refuse("its audience is not this game's client id");
  auto exp = claims.find("exp");
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  // Expiry is in whole seconds since the epoch with no leeway: at second 1000 an "exp" of 1000 is
  // refused and 1001 passes.
  if (exp == claims.end() || !exp->is_number() || exp->get<double>() <= static_cast<double>(seconds))
    Refuse("it has expired");
  if (p.nonceClaim) {
    if (rawNonce.empty()) Refuse("the credential carries no nonce");
    // The claim holds the digest as hex text and is compared as text, so letter case counts.
    if (Text(claims, "nonce") != ToHex(Hash::Sha256(AsBytes(rawNonce)))) Refuse("its nonce is not the request's");
  }
  if (Text(claims, "sub").empty()) Refuse("it names no account");
}

}  // namespace

IdTokenClaims CheckIdToken(const std::string& idToken, const ProviderCheck& provider, const std::string& rawNonce,
                           std::chrono::system_clock::time_point now) {
  const auto first = idToken.find('.'), second = idToken.find('.', first == std::string::npos ? first : first + 1);
  // Exactly two dots are required: "a.b" and "a.b.c.d" are both refused.
  if (first == std::string::npos || second == std::string::npos || idToken.find('.', second + 1) != std::string::npos)
    Refuse("it is not a signed web token");
  const std::string head = idToken.substr(0, first), body = idToken.substr(first + 1, second - first - 1);
  const json header = Object(head, "header");
  // The algorithm is fixed here, so a token cannot pick a weaker one or none through its own
  // header.
  if (Text(header, "alg") != "RS256") Refuse("it is not signed with RS256");
  const std::string kid = Text(header, "kid");
  if (kid.empty()) Refuse("it names no key");
  const json claims = Object(body, "payload");
  const Bytes signature = Decoded(idToken.substr(second + 1), "signature");
  auto [modulus, exponent] = KeyOf(provider, kid);
  bool signedByProvider = false;
  try {
    // The signature covers the two encoded parts as received; encoding the parsed JSON again could
    // give other bytes.
    signedByProvider = Rs256::Verify(modulus, exponent, AsBytes(head + "." + body), signature);
  } catch (const CryptoError& e) {
    Refuse(std::string("the provider's key cannot be used: ") + e.what());
  }
  if (!signedByProvider) Refuse("its signature is not the provider's");
  // Last, because until the signature holds the payload is only what the sender wrote.
  CheckClaims(claims, provider, rawNonce, now);
  return {Text(claims, "sub"), Text(claims, "email")};
}

}  // namespace engine::cloud
