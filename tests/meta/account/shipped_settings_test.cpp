// The shipped sign-in data: the embedded service expects the game's own
// client id as the tokens' audience, the redirect scheme is reverse-domain,
// and no client secret ships.
#include <algorithm>

#include "meta/account/SODataLoginGoogle.h"
#include "engine/cloud/ServiceSettings.h"
#include "engine/data/Assets.h"
#include "tests/meta/account/BridgeTest.h"

namespace game::test {
namespace {

TEST_F(BridgeTest, TheShippedClientIdIsTheAudienceTheSchemeIsReverseDomainAndNoSecretShips) {
  std::string error;
  auto* google = engine::Assets::Load<SODataLoginGoogle>(SODataLoginGoogle::kAssetName, &error);
  auto* settings = engine::Assets::Load<engine::ServiceSettings>(engine::ServiceSettings::kAssetName, &error);
  ASSERT_TRUE(google && settings) << error;
  EXPECT_EQ(google->ClientID_IOS, settings->googleClientId);
  EXPECT_EQ(google->ClientID_IOS, kShippedClientId);
  EXPECT_TRUE(google->ClientSecret_PC_Desktop.empty());
  EXPECT_EQ(google->iOS_URL_Scheme.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-"), std::string::npos);
  EXPECT_EQ(std::count(google->iOS_URL_Scheme.begin(), google->iOS_URL_Scheme.end(), '.') >= 2, true);
  EXPECT_EQ(settings->signInTimeoutSeconds, 300.0f);
  EXPECT_EQ(settings->browserCommand, "xdg-open");
  EXPECT_EQ(settings->Check(), "");
}

}  // namespace
}  // namespace game::test
