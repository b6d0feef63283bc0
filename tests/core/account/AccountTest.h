#pragma once
// Sign-in tests against the loopback identity provider: the service settings
// aimed at it, this save folder's deep-link socket listening, and a browser
// stand-in that opens the page and hands its redirect back over the socket
// as `game --deep-link URL` would (or keeps it, for tests that deliver it
// themselves).
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/RegisterCoreTypes.h"
#include "core/account/GoogleAccount.h"
#include "engine/cloud/CloudServices.h"
#include "engine/net/DeepLinks.h"
#include "engine/runtime/Application.h"
#include "tests/support/BrowserStandIn.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LoopbackIdentityProvider.h"

namespace game::test {

// The shipped client id: the provider signs id tokens for it.
inline constexpr const char* kShippedClientId = "000000000000-sidescroller.apps.googleusercontent.com";

class AccountTest : public engine::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterCoreTypes();
    const std::string services = saveDir + "/services.json";
    std::ofstream(services) << idp.ServicesJson(kShippedClientId).dump();
    ASSERT_TRUE(CloudServices::Configure(services));
    ASSERT_TRUE(DeepLinks::Listen(saveDir));
    Application::SetUrlOpener([this](const std::string& url) { Browse(url); });
    ASSERT_TRUE(LoadSceneJson(R"({"objects":[]})"));
  }
  void TearDown() override {
    Application::SetUrlOpener(nullptr);
    GoogleAccount::Reset();
    EngineTest::TearDown();
  }

  void Browse(const std::string& url) {
    opened.push_back(url);
    std::string why;
    auto redirect = engine::test::FollowSignInPage(url, &why);
    ASSERT_TRUE(redirect) << why;
    redirects.push_back(*redirect);
    if (handBack) Deliver(*redirect);
  }
  // As a second start with the link would: over this save folder's socket.
  void Deliver(const std::string& url) { ASSERT_TRUE(DeepLinks::HandOff(saveDir, url)); }

  // Frames until the bridge's status is no longer None (the exchange runs on
  // a worker; the bound only keeps a broken build from hanging).
  EvenLogin::Status RunToStatus() {
    for (int i = 0; i < 20000; ++i) {
      Step();
      EvenLogin* b = EvenLogin::Instance();
      if (b && b->googleInfor.getStatus != EvenLogin::Status::None && b->googleInfor.authCodeGoogle.empty()) break;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return EvenLogin::Instance() ? EvenLogin::Instance()->googleInfor.getStatus : EvenLogin::Status::None;
  }
  EvenLogin::GoogleInfor& Infor() { return EvenLogin::Instance()->googleInfor; }

  engine::test::LoopbackIdentityProvider idp;
  bool handBack = true;
  std::vector<std::string> opened, redirects;
};

}  // namespace game::test
